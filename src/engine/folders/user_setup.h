// The paths the user's own set-up names, read as each program reads its file: the SSH
// configuration (keywords with "=" or blanks, "~", %d, %u, ${VAR}, Include with globs, the files
// and commands it runs), autostart entries and scripts, systemd user units, shell start-up files
// and history, the start-up files of the tools and window managers a session runs, the desktop's
// own folders, the crontab and PATH. Moving one of them, or a folder holding one, would break a
// login, a start-up step or a command. Built once per organise run; read-only afterwards, so any
// thread may ask it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/plan/asking_reason.h"

namespace quorvel {

struct UserSetupNames {
  std::vector<std::filesystem::path> ssh;      // files the SSH configuration names
  std::vector<std::filesystem::path> history;  // paths the shell histories name
  std::vector<std::filesystem::path> other;    // paths the rest of the set-up names
};

// Reads the set-up under the home folder, PATH and the user's crontab (the files an SSH Include
// reads count as named by the set-up). Never fails: what cannot
// be read names nothing.
UserSetupNames read_user_setup_names(const std::filesystem::path& home);

// ssh_config_points when the SSH configuration names the item or something inside it,
// named_by_setup when start-up files, units, the crontab or PATH do, used_from_terminal when a
// shell history does; none otherwise.
std::optional<AskingReason> named_by_setup(const UserSetupNames& names, const std::filesystem::path& item);

// The paths one line of a shell script, unit or desktop entry names, expanded against the home
// folder ("~", $HOME, ${HOME}, %h); relative words are not paths.
std::vector<std::filesystem::path> paths_in_line(std::string_view line, const std::filesystem::path& home);

// The keys the SSH configuration at `config` names (IdentityFile, CertificateFile,
// IdentityAgent, key providers), following Include (relative to ~/.ssh, with globs) at most 8
// levels deep and reading at most 256 files in all.
std::vector<std::filesystem::path> ssh_config_files(const std::filesystem::path& config,
                                                    const std::filesystem::path& home);

}  // namespace quorvel
