#include "search/intent/rule_sentence.h"

#include <optional>

#include <fmt/format.h>

#include "search/intent/rule_keyword.h"
#include "search/intent/rule_slots.h"
#include "util/home_path.h"
#include "util/standard_folders.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// "Documents/Work/Payslips" is the user's documents folder and below, whatever letter case was
// typed and whether the folder was named in English or as the desktop names it ("Dokumente/…").
std::optional<fs::path> standard_folder(std::string_view text, const StandardFolders& standard) {
  const size_t slash = text.find('/');
  const auto folder = standard.folder_named(text.substr(0, slash));
  if (!folder) return std::nullopt;
  if (slash == std::string_view::npos) return standard[*folder];
  return standard[*folder] / text.substr(slash + 1);
}

std::optional<fs::path> known_folder(std::string_view text, const std::vector<FolderEntry>& folders) {
  const std::string wanted = lower_case(text);
  const size_t slash = wanted.rfind('/');
  const std::string last = slash == std::string::npos ? wanted : wanted.substr(slash + 1);
  const FolderEntry* best = nullptr;
  for (const FolderEntry& entry : folders) {
    if (entry.name != last || !lower_case(utf8::lossy(entry.path.native())).ends_with(wanted)) continue;
    if (!best || entry.depth < best->depth) best = &entry;
  }
  if (!best) return std::nullopt;
  return best->path;
}

// "~name/…", "./…", "$HOME" or a ".." part: a path the user wrote, not a folder's name, yet not
// one a correction would take either.
bool is_relative_path_text(std::string_view text) {
  if (text.starts_with('~') || text.starts_with('$')) return true;
  for (const fs::path& part : fs::path(text)) {
    if (part == "." || part == "..") return true;
  }
  return false;
}

fs::path destination_of(std::string_view text, const std::vector<FolderEntry>& folders, const fs::path& home) {
  // Only "~", "~/…" and "/…" are paths, read as a correction reads them; other path texts stay
  // relative, so the destination check refuses them as a correction does.
  if (text == "~" || text.starts_with("~/") || text.starts_with('/')) return expand_home_path(text, home);
  if (is_relative_path_text(text)) return fs::path(text);
  const StandardFolders standard = read_standard_folders(home);
  if (auto place = standard_folder(text, standard)) return *place;
  if (auto found = known_folder(text, folders)) return *found;
  return standard[StandardFolder::Documents] / text;
}

// A folder named by words, not by a path, that is none already known is made as typed: an unknown
// word in it ("Finance/Paid wibble") may be a slip, so it is asked about. A standard folder's own
// name ("bilder/Porto") is known.
std::string_view unknown_in_new_folder(const TypedSentence& sentence, const RuleSlots& slots, std::string_view dest,
                                       const std::vector<FolderEntry>& folders, const fs::path& home) {
  if (dest.starts_with('/') || dest.starts_with('~') || known_folder(dest, folders)) return {};
  const auto unknown = unknown_word_at(sentence, slots.folder_first, slots.folder_last);
  if (!unknown || read_standard_folders(home).folder_named(*unknown)) return {};
  return *unknown;
}

}  // namespace

std::string unplaced_words_message(std::string_view words) {
  return fmt::format(
      "Nothing changed: I didn't understand \u201c{}\u201d. Say where files go, as in \u201cInvoices go to "
      "Finance\u201d or \u201cPut invoices into Finance\u201d.",
      words);
}

std::optional<ParsedRule> read_rule_sentence(const TypedSentence& sentence, const std::vector<FolderEntry>& folders,
                                             const fs::path& home) {
  if (sentence.negated() || sentence.questioned()) return std::nullopt;
  const auto slots = read_rule_slots(sentence);
  if (!slots) return std::nullopt;
  const std::string_view part = sentence.span(slots->what_first, slots->what_last);
  const std::string_view dest = sentence.span(slots->folder_first, slots->folder_last);
  RuleWhat what = read_rule_what(part, sentence.typed());
  ParsedRule parsed{std::move(what.keyword), std::move(what.kind), destination_of(dest, folders, home),
                    std::string(dest), slots->placing, slots->going || slots->led,
                    joins_keywords(part, sentence.typed())};
  parsed.misread = slots->misread;
  parsed.unplaced = sentence.span(slots->unplaced_first, slots->unplaced_last);
  if (parsed.unplaced.empty()) parsed.unplaced = slots->unknown;
  if (parsed.unplaced.empty()) parsed.unplaced = unknown_in_new_folder(sentence, *slots, dest, folders, home);
  return parsed;
}

std::optional<ParsedRule> read_rule_sentence(std::string_view sentence, const std::vector<FolderEntry>& folders,
                                             const fs::path& home) {
  const TypedSentence typed(sentence);
  return read_rule_sentence(typed, folders, home);
}

Result<ParsedRule> parse_rule_sentence(std::string_view sentence, const std::vector<FolderEntry>& folders,
                                       const fs::path& home) {
  const TypedSentence typed(sentence);
  if (typed.negated()) return refusal(std::string(kNegationMessage));
  auto parsed = read_rule_sentence(typed, folders, home);
  if (parsed && !parsed->unplaced.empty()) return refusal(unplaced_words_message(parsed->unplaced));
  if (!parsed || parsed->joined || parsed->misread) return refusal(std::string(kRuleSentenceShapeMessage));
  if (!keyword_names_files(parsed->keyword)) return refusal(std::string(kUnclearFilesMessage));
  if (parsed->keyword.size() < 2) return refusal("The keyword is too short to match safely.");
  return std::move(*parsed);
}

Result<Rule> store_rule(const Database& db, std::string_view text, std::string_view keyword, std::string_view kind,
                        std::string_view dest, int64_t now) {
  auto done = db.execute("INSERT INTO rules (text, keyword, dest, created_at, kind) VALUES (?1, ?2, ?3, ?4, ?5)", text,
                         keyword, dest, now, kind);
  if (!done) return done.error();
  return Rule{db.last_insert_rowid(), std::string(text), std::string(keyword), std::string(dest), now,
              std::string(kind)};
}

}  // namespace quorvel
