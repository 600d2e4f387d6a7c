#include "engine/folders/user_setup_files.h"

namespace quorvel {

// Shell and session start-up files, and the start-up files of the tools a shell runs.
const std::array<std::string_view, 23> kStartupFiles = {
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
    ".config/fish/fish_variables",  // fish_add_path keeps its folders here
    ".pam_environment",
    ".gitconfig",  // include.path, core.hooksPath, core.excludesFile
    ".config/git/config",
    ".vimrc",
    ".config/nvim/init.vim",
    ".config/nvim/init.lua",
    ".tmux.conf",
    ".config/tmux/tmux.conf",
    ".inputrc",
};

// Shell histories, read from their end.
const std::array<std::string_view, 3> kHistoryFiles = {
    ".bash_history",
    ".zsh_history",
    ".local/share/fish/fish_history",
};

// Autostart entries, the user's menu launchers, systemd user units, the session's environment,
// and fish's start-up snippets.
const std::array<std::string_view, 6> kStartupFolders = {
    ".config/autostart",
    ".local/share/applications",
    ".config/systemd/user",
    ".local/share/systemd/user",
    ".config/environment.d",
    ".config/fish/conf.d",
};

}  // namespace quorvel
