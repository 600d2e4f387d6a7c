#include "search/intent/organize_request.h"

#include <algorithm>

#include <fmt/format.h>

#include "search/intent/standard_folder_words.h"
#include "search/search/search_words.h"
#include "util/home_path.h"
#include "util/paths/file_name_text.h"
#include "util/standard_folders.h"
#include "util/text/compact_name_count.h"
#include "util/text/compact_name_key.h"
#include "util/text/name_words.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

constexpr size_t kLongestName = 4;  // words of a folder's or company's name

void add_filters(std::string_view text, OrganizeRequest& request) {
  for (const std::string& word : alphanumeric_words(lower_case(text))) {
    const SearchFilterWords* group = find_search_filter(word);
    if (!group) continue;
    if (group->category) {
      const std::string category(*group->category);
      if (std::ranges::find(request.categories, category) == request.categories.end()) {
        request.categories.push_back(category);
      }
    } else if (group->kind && std::ranges::find(request.kinds, *group->kind) == request.kinds.end()) {
      request.kinds.push_back(*group->kind);
    }
  }
}

std::string home_text(const fs::path& path, const fs::path& home) {
  const fs::path relative = path.lexically_relative(home);
  if (relative.empty() || relative.begin()->string() == "..") return utf8::lossy(path.native());
  return "~/" + utf8::lossy(relative.native());
}

class OrganizeReader {
 public:
  OrganizeReader(const TypedSentence& s, const std::vector<CompanyContext>& companies,
                 const std::vector<FolderEntry>& folders, const fs::path& home)
      : s_(s), companies_(companies), folders_(folders), home_(home), standard_(read_standard_folders(home)) {}

  OrganizeReading read(size_t at) {
    while (at < s_.last() && reading_.unclear.empty()) at = place(at);
    return std::move(reading_);
  }

 private:
  const Token& token(size_t at) const { return s_.tokens()[at]; }

  // Places the words from `at` on; answers where the next unplaced word stands.
  size_t place(size_t at) {
    const Token& t = token(at);
    if (t.is(TokenKind::Decoration) || t.is(TokenKind::Mark)) return at + 1;
    if (t.is(TokenKind::Quoted)) return named_folder(at, at + 1);
    if (t.is_path()) return path_folder(at);
    // The words of a folder's name filter nothing ("my Photos.old folder"), save a standard
    // folder's own ("my photos folder" is the photos in Pictures).
    if (const size_t standard = standard_folder(at)) {
      add_filters(s_.span(at, at + standard), reading_.request);
      return after_folder_word(at + standard);
    }
    if (s_.phrase_at(at, link_words()) > 0 && own_place_follows(at + 1)) return s_.last();
    // "the Inbox folder", "my My Stuff folder" (a filler word that begins a folder's name), "the
    // folder Inbox", "folder “My Stuff”".
    if (const size_t named = name_before_folder_word(at);
        named > 0 && (s_.phrase_at(at, organize_filler()) == 0 || is_folder_name(at, at + named))) {
      return named_folder(at, at + named);
    }
    if (const size_t word = s_.phrase_at(at, folder_words()); word > 0 && at + word < s_.last()) {
      return named_folder(at + word, s_.last());
    }
    if (find_search_filter(t.lower)) {
      add_filters(t.lower, reading_.request);
      return at + 1;
    }
    // Filler words that are a folder's whole name name that folder ("tidy my stuff" beside ~/My Stuff).
    if (const size_t filler = s_.phrase_at(at, organize_filler())) {
      if (const size_t folder = folder_name_at(at); folder >= filler) return named_folder(at, at + folder);
      return at + filler;
    }
    if (const size_t company = company_at(at)) return at + company;
    if (const size_t folder = folder_name_at(at)) return named_folder(at, at + folder);
    reading_.unclear = fmt::format(
        "Nothing changed: I didn't understand \u201c{}\u201d. Try \u201cOrganize my Desktop\u201d, \u201cTidy up pdfs "
        "in Downloads\u201d or \u201cPut my invoices into the right folders\u201d.",
        t.text);
    return s_.last();
  }

  size_t after_folder_word(size_t at) const { return at + s_.phrase_at(at, folder_words()); }

  bool own_place_follows(size_t at) const {
    if (at >= s_.last()) return false;
    for (; at < s_.last(); ++at) {
      if (s_.phrase_at(at, own_place_words()) == 0) return false;
    }
    return true;
  }

  // A standard folder by its English word ("my downloads") or by the name the desktop gave it
  // ("my téléchargements", "my área de trabalho").
  size_t standard_folder(size_t at) {
    for (const StandardFolderWord& standard : standard_folder_words()) {
      if (const size_t words = phrase_words_at(at, standard.word)) {
        set_folder(standard_.place(standard.folder));
        return words;
      }
    }
    for (const StandardFolderName& standard : standard_folder_names()) {
      const fs::path& folder = standard_[standard.folder];
      if (const size_t words = phrase_words_at(at, lower_case(file_name_text(folder)))) {
        set_folder(folder);
        return words;
      }
    }
    return 0;
  }

  // The number of words of `phrase` (lower case) when the sentence says it at `at`; 0 otherwise.
  size_t phrase_words_at(size_t at, std::string_view phrase) const {
    const size_t words = split_white_space(phrase).size();
    if (words == 0 || at + words > s_.last() || s_.lower_span(at, at + words) != phrase) return 0;
    return words;
  }

  // A name of up to four words just before "folder": "the scans folder", "my v1.2 drafts folder".
  size_t name_before_folder_word(size_t at) const {
    for (size_t words = std::min(kLongestName, s_.last() - at); words > 0; --words) {
      if (s_.phrase_at(at + words, folder_words()) > 0 && all_words(at, at + words)) return words;
    }
    return 0;
  }

  bool all_words(size_t from, size_t to) const {
    for (size_t at = from; at < to; ++at) {
      if (!token(at).is(TokenKind::Word)) return false;
    }
    return true;
  }

  size_t company_at(size_t at) {
    for (size_t words = std::min(kLongestName, s_.last() - at); words > 0; --words) {
      if (!all_words(at, at + words)) continue;
      const std::string key = compact_name_key(s_.span(at, at + words));
      const auto company = std::ranges::find_if(companies_, [&](const CompanyContext& c) {
        return c.key.size() >= 3 && (c.key == key ||
                                     std::ranges::find(c.aliases, key) != c.aliases.end());
      });
      if (company == companies_.end()) continue;
      if (!reading_.request.company) reading_.request.company = company->name;
      return words;
    }
    return 0;
  }

  bool is_folder_name(size_t from, size_t to) const {
    const std::string name = s_.lower_span(from, to);
    return std::ranges::any_of(folders_, [&](const FolderEntry& entry) { return entry.name == name; });
  }

  size_t folder_name_at(size_t at) const {
    for (size_t words = std::min(kLongestName, s_.last() - at); words > 0; --words) {
      if (all_words(at, at + words) && is_folder_name(at, at + words)) return words;
    }
    return 0;
  }

  // The one folder of that name; none or several leave the request unclear.
  size_t named_folder(size_t from, size_t to) {
    const std::string name = s_.lower_span(from, to);
    const std::string_view typed = s_.span(from, to);
    std::vector<fs::path> found;
    for (const FolderEntry& entry : folders_) {
      if (entry.name == name && std::ranges::find(found, entry.path) == found.end()) found.push_back(entry.path);
    }
    if (found.empty()) {
      reading_.unclear = fmt::format(
          "Nothing changed: there's no folder called \u201c{}\u201d in your home folder. Write its name as it is, or "
          "its path, as in \u201cOrganize ~/Documents/Projects\u201d.",
          typed);
    } else if (found.size() > 1) {
      std::vector<std::string> places;
      for (const fs::path& path : found) places.push_back(home_text(path, home_));
      reading_.unclear = fmt::format(
          "Nothing changed: {} folders are called \u201c{}\u201d ({}). Say which one with its path, as in "
          "\u201cOrganize {}\u201d.",
          found.size(), typed, fmt::join(places, ", "), places.front());
    } else {
      set_folder(found.front());
    }
    return after_folder_word(to);
  }

  // A path, with the words after it when together they are a known folder's path
  // ("~/Documents/Work/Client Notes"). A path without "~/" or "/" is one of the home's folders
  // ("Documents/Rapports 2025"), or none.
  size_t path_folder(size_t at) {
    for (size_t words = std::min(kLongestName, s_.last() - at); words > 0; --words) {
      if (!all_words(at, at + words)) continue;
      const auto folder = known_folder(typed_path(s_.span(at, at + words)));
      if (!folder) continue;
      set_folder(*folder);
      return after_folder_word(at + words);
    }
    const std::string_view text = token(at).text;
    if (!text.starts_with('~') && !text.starts_with('/')) return named_folder(at, at + 1);
    set_folder(expand_home_path(text, home_));
    return after_folder_word(at + 1);
  }

  fs::path typed_path(std::string_view text) const {
    while (text.size() > 1 && text.ends_with('/')) text.remove_suffix(1);
    if (text.starts_with('~') || text.starts_with('/')) return expand_home_path(text, home_);
    return home_ / text;
  }

  // The one folder at that path, whatever letter case was typed.
  std::optional<fs::path> known_folder(const fs::path& path) const {
    const std::string wanted = lower_case(utf8::lossy(path.native()));
    std::optional<fs::path> found;
    for (const FolderEntry& entry : folders_) {
      if (lower_case(utf8::lossy(entry.path.native())) != wanted || found == entry.path) continue;
      if (found) return std::nullopt;
      found = entry.path;
    }
    return found;
  }

  // One request organises one folder.
  void set_folder(const fs::path& folder) {
    if (reading_.request.folder && *reading_.request.folder != folder) {
      reading_.unclear =
          "Nothing changed: name one folder at a time, as in \u201cOrganize my Desktop\u201d, then \u201cOrganize my "
          "Downloads\u201d.";
    }
    reading_.request.folder = folder;
  }

  const TypedSentence& s_;
  const std::vector<CompanyContext>& companies_;
  const std::vector<FolderEntry>& folders_;
  const fs::path& home_;
  const StandardFolders standard_;  // the user's own names for them (user-dirs.dirs)
  OrganizeReading reading_;
};

}  // namespace

OrganizeReading read_organize_request(const TypedSentence& sentence, const std::vector<CompanyContext>& companies,
                                      const std::vector<FolderEntry>& folders, const fs::path& home) {
  size_t at = sentence.first();
  at += std::max({sentence.phrase_at(at, sorting_verbs()), sentence.phrase_at(at, placing_verbs()),
                  sentence.phrase_at(at, keeping_verbs())});
  return OrganizeReader(sentence, companies, folders, home).read(at);
}

}  // namespace quorvel
