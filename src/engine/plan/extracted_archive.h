// Archives that were already unpacked next to themselves: the unpacked folder is found and
// compared with the zip's directory, and after a day the archive is set aside into the month's
// archive folder as a cleanup. Reads the archive's folder listing, the zip's directory and the
// sizes of the unpacked files.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>

#include "engine/plan/file_plan.h"
#include "engine/plan/plan_input.h"

namespace quorvel {

struct ExtractedFolder {
  std::filesystem::path folder;
  size_t present = 0;  // zip files found in the folder at their sizes
  size_t total = 0;    // files in the zip; 0 when the archive's contents could not be read
};

// The subfolder next to the archive named like its stem (or the stem, a blank and more) that holds
// the most of its files; none without such a subfolder.
std::optional<ExtractedFolder> find_extracted_folder(const FileRecord& file);

// The cleanup plan into the month's archive folder, finalised; none when the archive folder is
// not an absolute path.
std::optional<FilePlan> plan_extracted_archive(const PlanInput& input, const ExtractedFolder& extracted);

}  // namespace quorvel
