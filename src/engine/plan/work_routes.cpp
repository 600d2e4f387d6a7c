/*
 * Sends design files and source code to the folders where such work is kept, going by the
 * classification's category and detail. Both sources give none for another category or a missing
 * detail. After that they differ: design work gets a destination whatever its detail, whereas code
 * needs both a language in the table and a matching folder, and otherwise gives none.
 */
#include "engine/plan/work_routes.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/folders/workspace_folders.h"
#include "engine/plan/plan_texts.h"
#include "util/paths/file_name_text.h"
#include "util/paths/sanitize_file_name.h"

namespace quorvel {
namespace {

constexpr int kCodeWorkConfidence = 86;

struct LanguageFolders {
  std::string_view language;  // the classification's detail, compared exactly
  NameList folders;
};

const std::vector<LanguageFolders>& language_folders() {
  static const std::vector<LanguageFolders> table = {
      {"Go", {"go", "golang"}},
      {"PHP", {"php"}},
      {"HTML", {"html", "websites", "sites"}},
      {"Rust", {"rust"}},
      {"Dart", {"flutter", "dart"}},
      {"Python", {"python", "py"}},
      {"JavaScript", {"javascript", "js"}},
      {"TypeScript", {"typescript", "ts"}},
  };
  return table;
}

}  // namespace

// The language must match exactly, letter case included: "Python" looks for "python" or "py",
// while "python" or "C++" has no row and gives none.
std::optional<std::filesystem::path> code_work_folder(const std::vector<FolderEntry>& known,
                                                      const std::filesystem::path& home, std::string_view language) {
  const auto& table = language_folders();
  const auto row = std::find_if(table.begin(), table.end(), [&](const auto& r) { return r.language == language; });
  if (row == table.end()) return std::nullopt;
  return find_workspace_child_named(known, home, row->folders);
}

std::optional<FoundDestination> design_work_destination(const PlanInput& input, std::vector<std::string> reasons) {
  const auto& c = input.classification;
  if (c.category != DocCategory::DesignFile || !c.detail) return std::nullopt;
  const auto design = design_folder_destination(input.context.known_folders.folders, input.context.standard);
  reasons.push_back(fmt::format(plan_texts::kDesignWorkLives, file_name_text(design)));
  // The detail becomes a folder name, so it is sanitised first: appended raw, one holding a slash
  // would add levels, and an absolute one would replace the design folder altogether.
  return FoundDestination{design / sanitize_file_name(*c.detail), c.confidence, std::move(reasons), false};
}

std::optional<FoundDestination> code_work_destination(const PlanInput& input, std::vector<std::string> reasons) {
  const auto& c = input.classification;
  if (c.category != DocCategory::Code || !c.detail) return std::nullopt;
  const auto folder = code_work_folder(input.context.known_folders.folders, input.context.home, *c.detail);
  if (!folder) return std::nullopt;
  reasons.push_back(fmt::format(plan_texts::kCodeWorkLives, *c.detail, file_name_text(*folder)));
  // With a folder found, confidence is at least 86: 60 becomes 86, 92 stays.
  return FoundDestination{*folder, std::max<int>(c.confidence, kCodeWorkConfidence), std::move(reasons), false};
}

}  // namespace quorvel
