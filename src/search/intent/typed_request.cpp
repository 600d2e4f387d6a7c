#include "search/intent/typed_request.h"

#include <algorithm>
#include <array>

#include "search/intent/request_patterns.h"
#include "search/intent/rule_sentence.h"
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
  return {AskKind::MakeFolder, std::string(trim_white_space(trim_trailing(name, ".!"))), false, {}};
}

// The request read as a rule sentence, as the rule command reads it: one that says where files
// go ("… goes into …"), or a request to place files somewhere ("put bank statements in
// Finance/Banking", which stores the rule and files what it matches now). A sentence that names
// its folder is a rule whoever its files concern: a folder of a party's own is asked for by
// name ("make a folder for Acme").
AskIntent as_rule(const NormalisedRequest& request, const ParsedRule& parsed) {
  AskIntent rule{AskKind::Rule, request.typed, false, {}};
  rule.file_now = parsed.placing;
  return rule;
}

AskIntent organize(const NormalisedRequest& request, const std::vector<CompanyContext>& companies,
                   const std::vector<FolderEntry>& folders, const std::filesystem::path& home) {
  return {AskKind::Organize, "", false, parse_organize_request(request.text, companies, folders, home)};
}

AskIntent find(std::string_view query) { return {AskKind::Find, std::string(trim_white_space(query)), false, {}}; }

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
  if (std::ranges::find(kUndoPhrases, t) != kUndoPhrases.end()) return {AskKind::Undo, "", false, {}};
  // A sentence that says where files go is a rule before the one-word commands it may begin
  // with ("Resumes go to Career/CV", "Pause receipts -> Finance").
  const auto parsed = read_rule_sentence(request.typed, folders, home);
  if (parsed && parsed->stated) return as_rule(request, *parsed);
  if (t.starts_with("pause") || t.starts_with("stop organi")) return {AskKind::SetPaused, "", true, {}};
  if (t.starts_with("resume") || t.starts_with("start organi") || t == "continue") {
    return {AskKind::SetPaused, "", false, {}};
  }
  if (auto match = make_folder_pattern().find(t)) return make_folder(request, *match);
  if (parsed) return as_rule(request, *parsed);
  if (auto match = where_did_pattern().find(t)) return find(match->group(1));
  if (auto match = find_pattern().find(t)) return find(match->group(1));
  if (organize_verb_pattern().search(t)) return organize(request, companies, folders, home);
  return {};
}

}  // namespace quorvel
