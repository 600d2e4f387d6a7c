/*
 * Answers typed text with ranked folder paths: the query is normalised, the known folders come
 * from the shared cache, and matches are filtered, stably sorted and only then cut, so the limit
 * keeps the best matches and not the first found.
 */
#include "engine/known_folders/folder_suggestions.h"

#include <algorithm>

#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

constexpr size_t kMostSuggestions = 8;

}  // namespace

std::vector<std::string> folder_suggestions(const std::filesystem::path& home, const std::filesystem::path& archive,
                                            std::string_view query, KnownFolderCache& cache, const Clock& clock) {
  const std::string q = lower_case(trim_white_space(query));
  if (q.size() < 2) return {};
  const KnownFolderIndex index = cache.load(home, {archive}, "", clock);
  // These point into the local `index`, which must stay alive and unchanged until the paths are
  // copied out.
  std::vector<const FolderEntry*> kept;
  for (const auto& entry : index.folders) {
    // Typing "es/2024" finds "…/Taxes/2024" through its path end, though the name "2024" doesn't
    // contain it.
    if (entry.name.find(q) != std::string::npos || lower_case(utf8::lossy(entry.path.native())).ends_with(q)) {
      kept.push_back(&entry);
    }
  }
  std::stable_sort(kept.begin(), kept.end(), [&](const FolderEntry* a, const FolderEntry* b) {
    const bool a_begins = a->name.starts_with(q);
    const bool b_begins = b->name.starts_with(q);
    if (a_begins != b_begins) return a_begins;
    return a->depth < b->depth;
  });
  std::vector<std::string> paths;
  for (size_t i = 0; i < kept.size() && i < kMostSuggestions; ++i) paths.push_back(utf8::lossy(kept[i]->path.native()));
  return paths;
}

}  // namespace quorvel
