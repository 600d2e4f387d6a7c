// The zip route of the planner: a zip that holds a code project, fonts or design files goes where
// such work lives. Reads the zip's directory (and at most 256 KiB of a package.json inside it)
// and the known folder index; an unreadable zip counts as holding nothing.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/plan/file_plan.h"
#include "engine/plan/plan_input.h"

namespace quorvel {

// Zip directories are read up to this many entries.
inline constexpr size_t kMostZipEntries = 65'536;

// The finalised plan for a zip of a project, fonts or design files, or "Already in the right
// place" when it lies directly in that destination; none for any other zip or one that cannot be read.
std::optional<FilePlan> plan_zip_contents(const PlanInput& input);

// The first entry equal to the marker or of the form "<folder>/<marker>"; none when absent.
std::optional<std::string> find_zip_marker(const std::vector<std::string>& entry_names, std::string_view marker);

}  // namespace quorvel
