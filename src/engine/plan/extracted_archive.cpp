/*
 * Finds the folder an archive was already unpacked into and turns it into a cleanup plan for the
 * archive alone. find_extracted_folder scans the archive's own folder for subfolders named after
 * its stem, lists the zip's files once, and counts how many of them lie in each subfolder at the
 * recorded size. plan_extracted_archive takes that result and words the reason and confidence from
 * the two counts. Neither function looks at the archive's age, and neither touches the disk beyond
 * reading listings and sizes.
 */
#include "engine/plan/extracted_archive.h"

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/archive_folder.h"
#include "engine/plan/archive_route.h"
#include "engine/plan/plan_building.h"
#include "engine/plan/plan_paths.h"
#include "engine/plan/plan_texts.h"
#include "engine/preference_key.h"
#include "understand/extract/zip_archive.h"
#include "util/paths/file_name_text.h"
#include "util/paths/folder_entries.h"

namespace quorvel {
namespace {

constexpr int kUncheckedConfidence = 80;
constexpr int kAllPresentConfidence = 93;
constexpr int kSomeMissingConfidence = 60;

struct ZipFile {
  std::filesystem::path relative;  // empty when the name could point outside the folder
  std::optional<uint64_t> size;
};

// Compares the last four characters ignoring ASCII case, so a stem "backup.tar" (from
// "backup.tar.gz") gives "backup". The length test keeps the substr start from wrapping below
// zero.
std::string archive_stem(const FileRecord& file) {
  std::string stem = file.stem;
  if (stem.size() >= 4) {
    std::string tail = stem.substr(stem.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
    if (tail == ".tar") stem.resize(stem.size() - 4);
  }
  return stem;
}

// Folder entries and macOS metadata are left out of the total; counted, they could keep a complete
// folder from ever reaching "all present".
bool skipped_zip_entry(std::string_view name) {
  return name.ends_with('/') || name.ends_with('\\') || name.starts_with("__MACOSX") || name.ends_with(".DS_Store");
}

// The entry's path inside the unpacked folder: "\" read as "/", a leading "<stem>/" dropped.
// Absolute names and names with ".." could reach outside the folder; they are never looked up.
std::filesystem::path relative_entry_path(std::string name, const std::string& stem) {
  // Must come first: where "\" is an ordinary file name character, "..\x" would otherwise pass as
  // one harmless-looking component.
  std::replace(name.begin(), name.end(), '\\', '/');
  const std::string prefix = stem + "/";
  if (name.starts_with(prefix)) name.erase(0, prefix.size());
  const std::filesystem::path relative(name);
  // Checked after the prefix is dropped, since "photos//x" turns into the absolute "/x" only then;
  // joining an absolute path to the folder would replace the folder.
  if (relative.empty() || relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) return {};
  for (const auto& part : relative) {
    if (part == "..") return {};
  }
  return relative;
}

// The zip's files; none for other archives and for zips that cannot be read.
std::optional<std::vector<ZipFile>> zip_files(const FileRecord& file, const std::string& stem) {
  if (file.ext != "zip") return std::nullopt;
  const auto zip = ZipArchive::open(file.path);
  if (!zip) return std::nullopt;
  std::vector<ZipFile> files;
  for (const auto& entry : zip->entries(kMostZipEntries)) {
    if (skipped_zip_entry(entry.name)) continue;
    // A rejected name is still added, with an empty path: it counts in the total but can never be
    // present.
    files.push_back({relative_entry_path(entry.name, stem), entry.size});
  }
  return files;
}

bool present_in(const std::filesystem::path& folder, const ZipFile& file) {
  // Without a known size there is nothing to compare, so the file counts as missing.
  if (file.relative.empty() || !file.size) return false;
  std::error_code error;
  const auto size = std::filesystem::file_size(folder / file.relative, error);
  // Only sizes are compared, not contents. A missing file sets the error instead of throwing.
  return !error && size == *file.size;
}

struct Verdict {
  std::string reason;
  int confidence = 0;
};

// How sure the set-aside is, by how much of the zip the unpacked folder holds.
Verdict extracted_verdict(const ExtractedFolder& extracted) {
  const std::string name = file_name_text(extracted.folder);
  // Must precede the equality test, because 0 of 0 would otherwise read as "all present".
  if (extracted.total == 0) return {fmt::format(plan_texts::kExtractedUnchecked, name), kUncheckedConfidence};
  if (extracted.present == extracted.total) {
    return {fmt::format(plan_texts::kExtractedAll, extracted.total, name), kAllPresentConfidence};
  }
  return {fmt::format(plan_texts::kExtractedSome, extracted.present, extracted.total, name), kSomeMissingConfidence};
}

}  // namespace

std::optional<ExtractedFolder> find_extracted_folder(const FileRecord& file) {
  const std::string stem = archive_stem(file);
  std::optional<std::vector<ZipFile>> files;
  bool files_read = false;
  std::optional<ExtractedFolder> best;
  for (const auto& entry : list_folder_entries(file.path.parent_path())) {
    const std::string name = file_name_text(entry);
    // For the stem "backup" this accepts "backup" and "backup 2", but not "backup2".
    if (name != stem && !name.starts_with(stem + " ")) continue;
    if (!is_existing_folder(entry)) continue;
    // The zip is opened only once a matching folder exists, and only once. The separate flag is
    // needed because files also stays empty after a failed read.
    if (!files_read) {
      files = zip_files(file, stem);
      files_read = true;
    }
    ExtractedFolder candidate{entry, 0, files ? files->size() : 0};
    if (files) candidate.present = static_cast<size_t>(std::count_if(files->begin(), files->end(), [&](const ZipFile& f) { return present_in(entry, f); }));
    // Strictly more files are needed to replace the best, so on a tie, as when the contents are
    // unreadable and each count is 0, the first folder listed stays.
    if (!best || candidate.present > best->present) best = std::move(candidate);
  }
  return best;
}

std::optional<FilePlan> plan_extracted_archive(const PlanInput& input, const ExtractedFolder& extracted) {
  const LearningContext& context = input.context;
  const auto destination =
      usable_destination(archive_month_folder(context.settings, context.home, context.now).string(), context.home);
  if (!destination) return std::nullopt;
  Verdict verdict = extracted_verdict(extracted);
  std::vector<std::string> reasons{std::move(verdict.reason), std::string(plan_texts::kExtractedFolderStays)};
  FilePlan plan = build_plan(*destination, verdict.confidence, std::move(reasons),
                             {std::nullopt, std::string(plan_texts::kArchiveCategory),
                              make_preference_key(plan_texts::kArchiveKey, ""), std::nullopt});
  plan.kind = ProposalKind::cleanup;
  return finalize_plan(std::move(plan), context.settings.reviewThreshold);
}

}  // namespace quorvel
