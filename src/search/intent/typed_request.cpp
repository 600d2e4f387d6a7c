#include "search/intent/typed_request.h"

#include <algorithm>
#include <array>

#include "search/intent/request_patterns.h"
#include "search/intent/rule_keyword.h"
#include "search/intent/rule_sentence.h"
#include "util/text/compact_name_key.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

constexpr std::array<std::string_view, 6> kUndoPhrases = {"undo",       "undo that",       "undo last",
                                                          "put it back", "undo last batch", "undo the last move"};

std::string_view trim_trailing(std::string_view text, std::string_view marks) {
  while (!text.empty() && marks.find(text.back()) != std::string_view::npos) text.remove_suffix(1);
  return text;
}

// MakeFolder with the name the capture covers, in the letter case typed.
AskIntent make_folder(const NormalisedRequest& request, const RegexMatch& match) {
  const size_t start = match.group(1).data() - request.text.data();
  const std::string_view name = request.typed_span(start, start + match.group(1).size());
  return {AskKind::MakeFolder, std::string(trim_white_space(trim_trailing(name, ".!"))), false, {}, {}};
}

bool first_word_is_organize_verb(std::string_view text) {
  const std::vector<std::string_view> words = split_white_space(text);
  return !words.empty() && organize_verb_pattern().search(words.front());
}

// The folder the sentence names when it names a place (a path, or a folder that is there); none
// leaves a new company folder to go where company folders go.
std::optional<std::filesystem::path> named_place(const ParsedRule& parsed, const std::vector<FolderEntry>& folders) {
  const bool typed_path = parsed.named.find('/') != std::string::npos || parsed.named.starts_with('~');
  if (typed_path || std::ranges::any_of(folders, [&](const FolderEntry& entry) { return entry.path == parsed.dest; })) {
    return parsed.dest;
  }
  return std::nullopt;
}

// A rule, or, when the files of a party go to a folder named after it ("Anything related to Acme
// goes inside my Clients/Acme folder"), a folder of the party's own at the place named.
AskIntent rule_or_folder(const NormalisedRequest& request, std::string_view sentence, const ParsedRule& parsed,
                         const std::vector<FolderEntry>& folders, bool file_now) {
  const std::string last = utf8::lossy(parsed.dest.filename().native());
  if (names_a_party(parsed.keyword) && compact_name_key(last) == compact_name_key(parsed.keyword)) {
    return {AskKind::MakeFolder, parsed.keyword, false, {}, named_place(parsed, folders)};
  }
  AskIntent rule{AskKind::Rule, request.typed, false, {}, std::nullopt};
  rule.file_now = file_now;
  rule.sentence = sentence;
  return rule;
}

// The typed text a request to place files reads as a rule sentence from: all of it after "put",
// "move" or "send" (the sentence pattern reads those); after another organise verb ("sort",
// "tidy up") the rest, when a destination follows "into", "to" or an arrow ("tidy up pdfs in
// Downloads" names where files are, not where they go); none otherwise.
std::optional<std::string_view> placing_text(const NormalisedRequest& request) {
  if (placing_verb_pattern().search(request.text)) return request.typed;
  const auto verb = leading_organize_verb_pattern().find(request.text);
  if (!verb || !destination_word_pattern().search(request.text)) return std::nullopt;
  return request.typed_span(verb->end(), request.text.size());
}

// The request read as a rule sentence: one that says where files go ("… goes into …"), or a
// request to place files somewhere ("put bank statements in Finance/Banking", which stores the
// rule and files what it matches now); none when it does not read as one, or when its folder is
// no place ("into the right folders").
std::optional<AskIntent> as_rule(const NormalisedRequest& request, const std::vector<FolderEntry>& folders,
                                 const std::filesystem::path& home) {
  const bool verb_first = placing_verb_pattern().search(request.text) || first_word_is_organize_verb(request.text);
  const auto sentence = verb_first ? placing_text(request) : std::optional<std::string_view>(request.typed);
  if (!sentence || (!verb_first && !goes_into_pattern().search(request.text))) return std::nullopt;
  auto parsed = read_rule_sentence(*sentence, folders, home);
  if (!parsed || own_places_pattern().search(parsed->named)) return std::nullopt;
  return rule_or_folder(request, *sentence, *parsed, folders, verb_first);
}

AskIntent organize(const NormalisedRequest& request, const std::vector<CompanyContext>& companies,
                   const std::vector<FolderEntry>& folders, const std::filesystem::path& home) {
  return {AskKind::Organize, "", false, parse_organize_request(request.text, companies, folders, home), {}};
}

AskIntent find(std::string_view query) { return {AskKind::Find, std::string(trim_white_space(query)), false, {}, {}}; }

}  // namespace

std::string_view NormalisedRequest::typed_span(size_t start, size_t end) const {
  if (start >= end) return {};
  return std::string_view(typed).substr(from[start], to[end - 1] - from[start]);
}

NormalisedRequest normalise_request(std::string_view typed) {
  NormalisedRequest request;
  request.typed = std::string(trim_white_space(utf8::lossy(typed)));
  for (size_t pos = 0; pos < request.typed.size();) {
    const size_t start = pos;
    utf8::decode_next(request.typed, pos);
    const std::string lower = lower_case(std::string_view(request.typed).substr(start, pos - start));
    request.text += lower;
    request.from.insert(request.from.end(), lower.size(), start);
    request.to.insert(request.to.end(), lower.size(), pos);
  }
  request.text.resize(trim_trailing(request.text, ".!?").size());
  request.from.resize(request.text.size());
  request.to.resize(request.text.size());
  return request;
}

AskIntent classify_request(std::string_view typed, const std::vector<CompanyContext>& companies,
                           const std::vector<FolderEntry>& folders, const std::filesystem::path& home) {
  const NormalisedRequest request = normalise_request(typed);
  const std::string_view t = request.text;
  if (t.empty()) return {};
  if (std::ranges::find(kUndoPhrases, t) != kUndoPhrases.end()) return {AskKind::Undo, "", false, {}, {}};
  if (t.starts_with("pause") || t.starts_with("stop organi")) return {AskKind::SetPaused, "", true, {}, {}};
  if (t.starts_with("resume") || t.starts_with("start organi") || t == "continue") {
    return {AskKind::SetPaused, "", false, {}, {}};
  }
  if (auto match = make_folder_pattern().find(t)) return make_folder(request, *match);
  if (auto intent = as_rule(request, folders, home)) return *intent;
  if (auto match = where_did_pattern().find(t)) return find(match->group(1));
  if (auto match = find_pattern().find(t)) return find(match->group(1));
  if (organize_verb_pattern().search(t)) return organize(request, companies, folders, home);
  return {};
}

}  // namespace quorvel
