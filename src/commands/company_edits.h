// The bodies of the company edits: adding a company or person with its folder (and gathering its
// files), forgetting or dismissing a name, its aliases, and the own-business mark. Each runs on a
// blocking worker and takes the database lock itself (add_company and set_company_aliases hold it
// throughout); the caller sends the update event after the body returned.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "engine/run/run_summary.h"
#include "platform/clock.h"
#include "platform/result.h"

namespace quorvel {

// The folder a company is added with: the given path, normalised, when it is an existing folder
// that place_for allows (inside the home folder or on a drive, judged where links lead);
// else home/Documents/People/<name> for a person; else none (the company-folders root decides).
std::optional<std::filesystem::path> chosen_company_folder(const std::string& name, bool person,
                                                           const std::optional<std::string>& path,
                                                           const std::filesystem::path& home);

Result<RunSummary> add_company(AppState& state, const std::filesystem::path& home, const std::string& name,
                               bool person, const std::optional<std::string>& path, const Clock& clock);

// Deletes the row of exactly this name, then dismisses its match key.
Status remove_company(AppState& state, const std::string& name);
Status dismiss_company(AppState& state, const std::string& name);

// The aliases stored for the known company or work folder with the name's match key ("Unknown
// name" when none), trimmed, without the name itself and repeats; fails on the first alias whose
// key is shorter than 2 bytes, storing nothing.
Result<std::vector<std::string>> set_company_aliases(AppState& state, const std::filesystem::path& home,
                                                     const std::string& name, const std::vector<std::string>& aliases,
                                                     const Clock& clock);

// Marks the name's key own (true) or not (false), or removes the mark (none).
Status set_business(AppState& state, const std::string& name, std::optional<bool> own, const Clock& clock);

}  // namespace quorvel
