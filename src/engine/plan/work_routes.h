// Design and code work: a design file of a named application goes to where the user keeps design
// work, and a code file of a known language to the workspace folder for that language. Sources
// of the planner, read from the known folder index.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/known_folders/known_folder_index.h"
#include "engine/plan/plan_input.h"

namespace quorvel {

// A Design file with a project word goes to the design folder joined with it; none otherwise.
std::optional<FoundDestination> design_work_destination(const PlanInput& input, std::vector<std::string> reasons);

// A Code file of a known language goes to that language's workspace folder, at 86 or more; none
// when the language is not one of the table's or no such folder exists.
std::optional<FoundDestination> code_work_destination(const PlanInput& input, std::vector<std::string> reasons);

// The first folder directly in the workspace root named like one of the language's folder names,
// in the table's order; none for an unknown language.
std::optional<std::filesystem::path> code_work_folder(const std::vector<FolderEntry>& known,
                                                      const std::filesystem::path& home, std::string_view language);

}  // namespace quorvel
