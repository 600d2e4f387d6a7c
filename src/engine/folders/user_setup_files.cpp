#include "engine/folders/user_setup_files.h"

namespace quorvel {

// Shell and session start-up files, and the start-up files of the tools a shell runs.
const std::array<std::string_view, 34> kStartupFiles = {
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
    ".bash_logout",
    ".xsession",
    ".xbindkeysrc",
    ".config/user-dirs.dirs",  // where the desktop keeps Documents, Pictures …
    ".config/i3/config",       // window managers' exec and bindings
    ".i3/config",
    ".config/sway/config",
    ".config/hypr/hyprland.conf",
    ".config/openbox/autostart",
    ".config/lxsession/LXDE/autostart",
    ".config/onedrive/config",  // sync_dir: the folder the OneDrive client keeps in step
};

// Shell histories, read from their end.
const std::array<std::string_view, 3> kHistoryFiles = {
    ".bash_history",
    ".zsh_history",
    ".local/share/fish/fish_history",
};

// Autostart entries and scripts, the user's menu launchers, systemd user units, the session's
// environment, and fish's start-up snippets; a link in one of them names its target too.
const std::array<std::string_view, 9> kStartupFolders = {
    ".config/autostart",
    ".local/share/applications",
    ".config/systemd/user",
    ".local/share/systemd/user",
    ".config/environment.d",
    ".config/fish/conf.d",
    ".config/autostart-scripts",  // Plasma's log-in scripts (often links)
    ".config/plasma-workspace/env",
    ".config/plasma-workspace/shutdown",
};

}  // namespace quorvel
