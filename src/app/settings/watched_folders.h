// The watched folder texts as the program keeps them: "~" and "~/…" expanded against the home
// folder and normalised by text, so the watcher, the sweep, the full pass, the status and the
// notices, which open and compare the texts as they are, all mean the same folder; each folder is
// kept once by its real place (links followed), where its first text stood, so it is neither
// listed nor walked twice; one in the home is kept by its real path, the home's own spelling
// (util/home_path.h). Reads the disk for links; no lock.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quorvel {

std::vector<std::string> absolute_watched_folders(const std::vector<std::string>& watched,
                                                  const std::filesystem::path& home);

}  // namespace quorvel
