/*
 * Decides where a zip goes from the entry names inside it, reading the contents of package.json
 * alone. plan_zip_contents opens the archive, collects the names and asks zip_verdict, which tries
 * a software project, then a font set, then design files, and takes the first that fits. The
 * verdict's folder, reason and category become a plan, or a stay when the zip already lies in that
 * folder. A zip that can't be opened or fits none of the three yields nullopt, leaving the
 * decision to the caller.
 */
#include "engine/plan/archive_route.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/folders/folder_plan_texts.h"
#include "engine/folders/project_stack.h"
#include "engine/folders/workspace_folders.h"
#include "engine/plan/plan_building.h"
#include "engine/plan/plan_paths.h"
#include "engine/plan/plan_texts.h"
#include "engine/preference_key.h"
#include "understand/devsmart/extension_tools.h"
#include "understand/extract/zip_archive.h"
#include "understand/kinds/file_name_parts.h"
#include "util/standard_folders.h"

namespace quorvel {
namespace {

constexpr uint64_t kPackageJsonReadLimit = 262'144;
constexpr int kZipConfidence = 86;

struct ZipVerdict {
  std::string reason;
  // Owns nothing: it views a plan_texts constant, and plan_zip_contents copies it into a string
  // for the plan.
  std::string_view category;
  std::filesystem::path destination;
};

bool is_folder_entry(std::string_view name) { return name.ends_with('/'); }

std::string_view last_component(std::string_view name) {
  const size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

std::string entry_extension(std::string_view name) { return split_file_name(last_component(name)).extension; }

// The stack of a project zip by the marker files at its top or one folder down.
std::optional<ProjectStack> zip_project_stack(const ZipArchive& zip, const std::vector<std::string>& names) {
  // Settles the stack ahead of the other markers. A failed read passes on empty text, so
  // package_json_stack still gives the answer.
  if (auto package_json = find_zip_marker(names, "package.json")) {
    return package_json_stack(zip.read(*package_json, kPackageJsonReadLimit).value_or(""));
  }
  const auto has = [&](std::string_view marker) { return find_zip_marker(names, marker).has_value(); };
  // Tested before composer.json, since a zip holding both would otherwise be labelled plain PHP.
  if (has("artisan")) return project_stack("Laravel / PHP");
  if (has("composer.json")) return project_stack("PHP");
  if (has("pubspec.yaml") || has("build.gradle")) return project_stack("Mobile");
  if (has("project.godot")) return project_stack("Godot");
  if (has("Cargo.toml")) return project_stack("Rust");
  if (has("go.mod")) return project_stack("Go");
  if (has("requirements.txt") || has("pyproject.toml") || has("manage.py")) return project_stack("Python");
  if (has("manifest.json") && (has("background.js") || has("content.js"))) return project_stack("Browser extension");
  return std::nullopt;
}

// At least 60% of the file entries (and at least one) are fonts.
bool is_font_zip(const std::vector<std::string>& names) {
  static constexpr std::string_view kFontExtensions[] = {"woff2", "woff", "ttf", "otf"};
  size_t files = 0;
  size_t fonts = 0;
  for (const auto& name : names) {
    if (is_folder_entry(name)) continue;
    ++files;
    const std::string ext = entry_extension(name);
    if (std::find(std::begin(kFontExtensions), std::end(kFontExtensions), ext) != std::end(kFontExtensions)) ++fonts;
  }
  // Whole-number form of the 60% test: 3 fonts among 5 files pass (30 >= 30), 5 among 9 don't (50
  // < 54). Without files > 0 an empty zip would pass as 0 >= 0.
  return files > 0 && fonts * 10 >= files * 6;
}

// The first entry with a design extension names the app, so one such file is enough, however many
// others surround it.
std::optional<std::string_view> zip_design_app(const std::vector<std::string>& names) {
  for (const auto& name : names) {
    if (is_folder_entry(name)) continue;
    if (auto app = design_app_for_extension(entry_extension(name))) return app;
  }
  return std::nullopt;
}

std::optional<ZipVerdict> zip_verdict(const ZipArchive& zip, const std::vector<std::string>& names,
                                      const LearningContext& context) {
  const auto& known = context.known_folders.folders;
  if (auto stack = zip_project_stack(zip, names)) {
    const NameList folder_names(stack->workspace_names.begin(), stack->workspace_names.end());
    // Prefers a known workspace folder bearing one of the stack's names; failing that, the
    // workspace root takes the zip.
    auto destination = find_workspace_child_named(known, context.home, folder_names);
    return ZipVerdict{fmt::format(plan_texts::kZipProject, stack->label), plan_texts::kProjectArchiveCategory,
                      destination.value_or(workspace_root_folder(known, context.home))};
  }
  if (is_font_zip(names)) {
    const auto fonts = find_named_library_folders(known, {"fonts"}, context.standard);
    return ZipVerdict{std::string(plan_texts::kZipFonts), plan_texts::kFontsCategory,
                      fonts.empty() ? context.standard.place("Documents/Fonts") : fonts.front().path};
  }
  if (auto app = zip_design_app(names)) {
    return ZipVerdict{fmt::format(plan_texts::kZipDesign, *app), plan_texts::kDesignArchiveCategory,
                      design_folder_destination(known, context.standard)};
  }
  return std::nullopt;
}

}  // namespace

// Returns the entry's full name, so that it can be read from the zip. Only the first slash is
// looked at: "app/package.json" matches (3 + 1 + 12 = 16 characters), while "a/b/package.json"
// gives 14 against 16 and is too deep.
std::optional<std::string> find_zip_marker(const std::vector<std::string>& entry_names, std::string_view marker) {
  for (const auto& name : entry_names) {
    if (name == marker) return name;
    const size_t slash = name.find('/');
    if (slash != std::string::npos && slash > 0 && slash + 1 + marker.size() == name.size() &&
        std::string_view(name).substr(slash + 1) == marker) {
      return name;
    }
  }
  return std::nullopt;
}

std::optional<FilePlan> plan_zip_contents(const PlanInput& input) {
  const auto zip = ZipArchive::open(input.file.path);
  if (!zip) return std::nullopt;
  std::vector<std::string> names;
  for (auto& entry : zip->entries(kMostZipEntries)) {
    // macOS adds companion entries under __MACOSX that can repeat the real files' names; counted
    // as files, they would skew the font share.
    if (!entry.name.starts_with("__MACOSX")) names.push_back(std::move(entry.name));
  }
  const auto verdict = zip_verdict(*zip, names, input.context);
  if (!verdict) return std::nullopt;
  // Passing such a zip on would send it to the default archive folder, and the next run back here.
  if (same_folder(input.file.path.parent_path(), verdict->destination)) {
    return FilePlan::stays(std::string(folder_texts::kAlreadyThere));
  }
  FilePlan plan = build_plan(verdict->destination, kZipConfidence, {verdict->reason},
                             {std::nullopt, std::string(verdict->category), make_preference_key(verdict->category, ""),
                              std::nullopt});
  return finalize_plan(std::move(plan), input.context.settings.reviewThreshold);
}

}  // namespace quorvel
