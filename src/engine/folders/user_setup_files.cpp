#include "engine/folders/user_setup_files.h"

namespace quorvel {

// Shell and session start-up files.
const std::array<std::string_view, 14> kStartupFiles = {
    ".bashrc",
    ".bash_profile",
    ".bash_login",
    ".bash_aliases",
    ".profile",
    ".zshrc",
    ".zprofile",
    ".zshenv",
    ".zlogin",
    ".xprofile",
    ".xsessionrc",
    ".xinitrc",
    ".config/fish/config.fish",
    ".pam_environment",
};

// Shell histories, read from their end.
const std::array<std::string_view, 3> kHistoryFiles = {
    ".bash_history",
    ".zsh_history",
    ".local/share/fish/fish_history",
};

// Autostart entries, systemd user units, and fish's start-up snippets.
const std::array<std::string_view, 3> kStartupFolders = {
    ".config/autostart",
    ".config/systemd/user",
    ".config/fish/conf.d",
};

}  // namespace quorvel
