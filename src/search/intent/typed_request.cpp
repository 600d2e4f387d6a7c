/*
 * Turns one typed text into an AskIntent by trying readings in a fixed order and returning the
 * first that fits. Whole-sentence commands come first, then negations and questions, which stop a
 * sentence before a rule or an organise request can be read from it. A stated rule beats a folder
 * to make and a search; a rule that is not stated comes after both, and organising is tried last.
 * The helpers share one TypedSentence and work on token ranges between its first() and last().
 */
#include "search/intent/typed_request.h"

#include <array>

#include "search/intent/rule_sentence.h"
#include "search/intent/typed_sentence.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

constexpr std::array<std::string_view, 2> kOwners = {"my", "the"};
constexpr std::array<std::string_view, 3> kDidWords = {"did", "has", "have"};
constexpr std::array<std::string_view, 8> kGoneWords = {"go", "gone", "went", "move", "moved", "end up", "ended up",
                                                        "disappear"};

// False from s.last() on, so a caller may step forward first and ask afterwards.
bool word_is(const TypedSentence& s, size_t at, std::span<const std::string_view> words) {
  return at < s.last() && s.phrase_at(at, words) > 0;
}

AskIntent said(AskKind kind, std::string text = "") { return {kind, std::move(text), false, {}}; }

// An empty range, as when nothing follows the verb, becomes Unclear instead of a search for
// nothing.
AskIntent find(const TypedSentence& s, size_t from, size_t to) {
  const std::string query(trim_white_space(s.lower_span(from, to)));
  if (query.empty()) return said(AskKind::Unclear, std::string(kQuestionMessage));
  return said(AskKind::Find, query);
}

// "where did my passport go", "where's my passport", "where are the scans", "find my passport?":
// a search; any other question does nothing.
AskIntent question(const TypedSentence& s) {
  const auto& tokens = s.tokens();
  size_t at = s.first();
  // A search with a question mark, such as "find my passport?", also arrives here, so search verbs
  // are tried before "where".
  if (const size_t verb = s.phrase_at(at, find_verbs())) return find(s, at + verb, s.last());
  const std::string_view opener = tokens[at].lower;
  if (opener == "where's" || opener == "wheres") return find(s, at + 1, s.last());
  // Checking at + 1 here is what makes reading tokens[at] after the step below valid.
  if (opener != "where" || at + 1 >= s.last()) return said(AskKind::Unclear, std::string(kQuestionMessage));
  ++at;
  if (tokens[at].lower == "is" || tokens[at].lower == "are") return find(s, at + 1, s.last());
  if (!word_is(s, at, kDidWords)) return said(AskKind::Unclear, std::string(kQuestionMessage));
  ++at;
  if (word_is(s, at, kOwners)) ++at;
  const size_t gone = s.phrase_before(s.last(), kGoneWords, at + 1);
  if (gone == 0) return said(AskKind::Unclear, std::string(kQuestionMessage));
  // In "where did my passport go" the query starts at token 3 and "go" is taken off the end at 5,
  // which leaves [3, 4), "passport".
  return find(s, at, s.last() - gone);
}

// "make a folder for Acme Traders", "set up a new client called İzmir": the name as typed.
std::optional<AskIntent> make_folder(const TypedSentence& s) {
  size_t at = s.first();
  const size_t verb = s.phrase_at(at, maker_verbs());
  if (verb == 0) return std::nullopt;
  at += verb;
  if (at < s.last() && (s.tokens()[at].lower == "a" || s.tokens()[at].lower == "an")) ++at;
  if (at < s.last() && s.tokens()[at].lower == "new") ++at;
  const size_t noun = s.phrase_at(at, maker_nouns());
  if (noun == 0) return std::nullopt;
  at += noun;
  if (at >= s.last()) return std::nullopt;
  // A quoted text or an arrow has an empty `lower`, so neither passes for a link word.
  const std::string_view link = s.tokens()[at].lower;
  if (link != "for" && link != "called" && link != "named") return std::nullopt;
  const std::string_view name = s.span(at + 1, s.last());
  if (name.empty()) return std::nullopt;
  return said(AskKind::MakeFolder, std::string(name));
}

// A rule sentence with a word the grammar cannot place does nothing.
AskIntent as_rule(const TypedSentence& s, const ParsedRule& parsed) {
  if (!parsed.unplaced.empty()) return said(AskKind::Unclear, unplaced_words_message(parsed.unplaced));
  AskIntent rule = said(AskKind::Rule, s.typed());
  rule.file_now = parsed.placing;
  return rule;
}

bool opens_with(const TypedSentence& s, PhraseTable verbs) { return s.phrase_at(s.first(), verbs) > 0; }

}  // namespace

AskIntent classify_request(std::string_view typed, const std::vector<CompanyContext>& companies,
                           const std::vector<FolderEntry>& folders, const std::filesystem::path& home) {
  const TypedSentence s(typed);
  if (s.empty()) return {};
  // These match the whole sentence only, so "paused invoices go to Finance/Hold" goes on to be
  // read as a rule. They must precede the negation check, since "Stop organising" is a pause
  // although "stop" also negates.
  if (s.is_whole(undo_phrases())) return said(AskKind::Undo);
  if (s.is_whole(pause_phrases())) return {AskKind::SetPaused, "", true, {}};
  if (s.is_whole(resume_phrases())) return {AskKind::SetPaused, "", false, {}};
  if (s.negated()) return said(AskKind::Unclear, std::string(kNegationMessage));
  if (s.questioned()) return question(s);
  // A sentence that says where files go is a rule, whatever verb it opens with ("Find receipts
  // go to Finance/Found").
  const auto parsed = read_rule_sentence(s, folders, home);
  if (parsed && parsed->stated) return as_rule(s, *parsed);
  if (auto folder = make_folder(s)) return *folder;
  if (const size_t verb = s.phrase_at(s.first(), find_verbs())) return find(s, s.first() + verb, s.last());
  if (parsed) return as_rule(s, *parsed);
  // Reached when no folder was read as a destination, as in "Put my invoices into the right
  // folders".
  if (opens_with(s, sorting_verbs()) || opens_with(s, placing_verbs()) || opens_with(s, keeping_verbs())) {
    OrganizeReading reading = read_organize_request(s, companies, folders, home);
    if (!reading.unclear.empty()) return said(AskKind::Unclear, std::move(reading.unclear));
    return {AskKind::Organize, "", false, std::move(reading.request)};
  }
  return {};
}

}  // namespace quorvel
