#include "search/intent/organize_request.h"

#include <algorithm>

#include "engine/known_folders/videos_folder.h"
#include "search/intent/request_patterns.h"
#include "search/intent/standard_folder_words.h"
#include "search/search/search_words.h"
#include "util/text/compact_name_count.h"
#include "util/text/name_words.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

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

std::optional<std::string> named_company(std::string_view text, const std::vector<CompanyContext>& companies) {
  const std::string words = name_to_words(text);
  for (const CompanyContext& company : companies) {
    if (count_compact_name_in_words(words, company.key) > 0) return company.name;
  }
  return std::nullopt;
}

// A standard folder is where files come from only before "to", "into" or an arrow: in "tidy up
// my downloads into pictures" the pictures are where they go.
std::optional<std::filesystem::path> named_folder(std::string_view text, const std::vector<FolderEntry>& folders,
                                                  const std::filesystem::path& home) {
  const auto destination = destination_word_pattern().find(text);
  const std::string_view source = destination ? text.substr(0, destination->start()) : text;
  for (const StandardFolderWord& standard : standard_folder_words()) {
    if (source.find(standard.word) != std::string_view::npos) return home_place(home, videos_folder(home), standard.folder);
  }
  const std::vector<std::string_view> words = split_white_space(text);
  const auto folder_word = std::ranges::find(words, "folder");
  if (folder_word == words.end() || folder_word == words.begin()) return std::nullopt;
  const std::string_view name = *(folder_word - 1);
  const FolderEntry* best = nullptr;
  for (const FolderEntry& entry : folders) {
    if (entry.name == name && (!best || entry.depth < best->depth)) best = &entry;
  }
  if (!best) return std::nullopt;
  return best->path;
}

}  // namespace

OrganizeRequest parse_organize_request(std::string_view text, const std::vector<CompanyContext>& companies,
                                       const std::vector<FolderEntry>& folders, const std::filesystem::path& home) {
  OrganizeRequest request;
  add_filters(text, request);
  request.company = named_company(text, companies);
  request.folder = named_folder(text, folders, home);
  return request;
}

}  // namespace quorvel
