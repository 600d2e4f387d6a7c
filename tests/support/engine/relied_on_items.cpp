#include "support/engine/relied_on_items.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include "engine/store/proposal_asking.h"
#include "engine/store/proposal_store.h"
#include "support/git_checkout.h"

namespace quorvel::testing {
namespace {

namespace fs = std::filesystem;

// The home folder the items are written into.
struct Home {
  fs::path root;
  const fs::path& home() const { return root; }
  fs::path path(std::string_view relative) const { return root / relative; }
  fs::path write(std::string_view relative, std::string_view content) const {
    const fs::path file = path(relative);
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return file;
  }
};

const std::string kPrivateKey =
    "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAABG5vbmUAAAAEbm9uZQAAAAAAAAABAAAAMwAAAAtzc2gtZW\n"
    "-----END OPENSSH PRIVATE KEY-----\n";
const std::string kNotes = "Notes from the planning meeting about the spring catalogue and its print run.\n";

void append(const Home& home, const std::string& relative, const std::string& text) {
  fs::create_directories(home.path(relative).parent_path());
  std::ofstream(home.path(relative), std::ios::app) << text;
}

void run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

// A folder of a few documents with the given marker files or folders inside.
fs::path library(const Home& home, const std::string& relative, const std::vector<std::string>& markers) {
  for (int i = 0; i < 3; ++i) home.write(relative + "/chapter " + std::to_string(i) + ".txt", kNotes);
  for (const std::string& marker : markers) {
    if (marker.ends_with('/')) {
      fs::create_directories(home.path(relative + "/" + marker));
      home.write(relative + "/" + marker + "state", "{}");
    } else {
      home.write(relative + "/" + marker, "SQLite format 3");
    }
  }
  return home.path(relative);
}

// Everything in the home changed a month ago.
void age_everything(const Home& home) {
  const time_t month_ago = std::time(nullptr) - 30 * 86400;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(home.home(), error); it != fs::recursive_directory_iterator();
       it.increment(error)) {
    struct utimbuf times {month_ago, month_ago};
    ::utime(it->path().c_str(), &times);
  }
}

// The name Neovim gives the swap file of the file at `path`: the whole path, "/" written as "%".
std::string nvim_swap_name(const fs::path& path) {
  std::string name = path.string();
  std::ranges::replace(name, '/', '%');
  return name + ".swp";
}

bool installed(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

std::vector<ReliedOnItem> write_relied_on_items(const fs::path& folder) {
  const Home home{folder};
  std::vector<ReliedOnItem> items;
  auto asks = [&](std::string name, const fs::path& path, AskingReason reason) {
    items.push_back({std::move(name), path, reason, ""});
  };
  auto leaves = [&](std::string name, const fs::path& path, std::string sentence) {
    items.push_back({std::move(name), path, std::nullopt, std::move(sentence)});
  };

  // Keys the SSH configuration names, in forms ssh accepts.
  append(home, ".ssh/config", "Host a\n  IdentityFile = ~/Downloads/k_equals\n");
  append(home, ".ssh/config", "Host b\n  IdentityFile %d/Downloads/k_percent\n");
  append(home, ".ssh/config", "Host c\n  IdentityFile \"${HOME}/Downloads/k_variable\"\n");
  append(home, ".ssh/config", "Include hosts.d/*.conf\n");
  append(home, ".ssh/hosts.d/work.conf", "Host d\n\tIdentityFile=~/Downloads/k_included\n");
  append(home, ".ssh/config", "Include ~/Downloads/ssh-work.conf\n");
  asks("a configuration file an SSH Include reads",
       home.write("Downloads/ssh-work.conf", "Host build\n  HostName build.example.org\n  User ci\n"),
       AskingReason::named_by_setup);
  append(home, ".ssh/config", "Host inner\n  ProxyCommand ~/Downloads/jump-host.sh %h %p\n");
  asks("script an SSH ProxyCommand runs", home.write("Downloads/jump-host.sh", "#!/bin/sh\nexec nc -X 5 -x proxy:1080 $1 $2\n"),
       AskingReason::named_by_setup);
  for (const char* key : {"k_equals", "k_percent", "k_variable", "k_included"}) {
    asks(std::string("key named by the SSH config: ") + key, home.write(std::string("Downloads/") + key, kPrivateKey),
         AskingReason::ssh_config_points);
  }

  // Documents open in an editor, each its own (no copy of another).
  home.write("Downloads/.~lock.quarterly report.odt#", ",user,host,01.01.2026 10:00,user;");
  asks("LibreOffice's lock", home.write("Downloads/quarterly report.odt", "Quarter three. " + kNotes),
       AskingReason::editor_lock);
  home.write("Downloads/.meeting-notes.md.swp", "b0VIM 9.0");
  asks("vim's swap file", home.write("Downloads/meeting-notes.md", "Monday. " + kNotes), AskingReason::editor_lock);
  home.write("Downloads/.minutes.txt.swn", "b0VIM 9.0");
  asks("vim's third swap file", home.write("Downloads/minutes.txt", "Minutes. " + kNotes), AskingReason::editor_lock);
  home.write("Downloads/~$budget.xlsx", "owner");
  asks("Office's lock", home.write("Downloads/budget.xlsx", "Budget. " + kNotes), AskingReason::editor_lock);
  fs::create_symlink("user@laptop.4242:1767225600", home.path("Downloads/.#garden-plan.txt"));
  asks("Emacs's lock link", home.write("Downloads/garden-plan.txt", "Garden. " + kNotes), AskingReason::editor_lock);
  home.write("Downloads/.letter to the council.txt.kate-swp", "Kate Swap File 2.0");
  asks("Kate's swap file", home.write("Downloads/letter to the council.txt", "Dear council. " + kNotes),
       AskingReason::editor_lock);
  home.write("Downloads/household accounts.txt.LCK", "");
  asks("GnuCash's lock", home.write("Downloads/household accounts.txt", "Accounts. " + kNotes),
       AskingReason::editor_lock);
  home.write("Downloads/reading list.txt-journal", "");
  asks("SQLite's journal", home.write("Downloads/reading list.txt", "Books. " + kNotes), AskingReason::editor_lock);
  home.write(".local/state/nvim/swap/" + nvim_swap_name(home.path("Downloads/draft speech.txt")), "b0VIM 0.9");
  asks("Neovim's swap file in its own folder", home.write("Downloads/draft speech.txt", "Speech. " + kNotes),
       AskingReason::editor_lock);
  home.write(".local/state/nvim/swap/" + nvim_swap_name(home.path("Downloads/Drafts/one/intro.txt")), "b0VIM 0.9");
  home.write("Downloads/Drafts/one/intro.txt", "Intro. " + kNotes);
  asks("folder with a file Neovim has open deep inside", library(home, "Downloads/Drafts/one", {}).parent_path(),
       AskingReason::editor_lock);

  // App libraries and synced folders.
  asks("Zotero data folder", library(home, "Downloads/Research Library", {"zotero.sqlite"}), AskingReason::app_library);
  asks("Obsidian vault", library(home, "Downloads/Notes Vault", {".obsidian/"}), AskingReason::app_library);
  asks("digiKam library", library(home, "Downloads/Photo Library", {"digikam4.db"}), AskingReason::app_library);
  asks("Syncthing folder", library(home, "Downloads/Shared Sync", {".stfolder/"}), AskingReason::app_library);
  asks("Nextcloud folder", library(home, "Downloads/Nextcloud Docs", {".sync_4f2a9c1e.db"}), AskingReason::app_library);
  home.write("Downloads/media stack/docker-compose.yml", "services:\n  app:\n    volumes:\n      - ./data:/srv/data\n");
  asks("Resilio Sync folder", library(home, "Downloads/Team Share", {".sync/"}), AskingReason::app_library);
  asks("Anki profile", library(home, "Downloads/Anki User", {"collection.anki2"}), AskingReason::app_library);
  asks("Zim notebook", library(home, "Downloads/Zim Wiki", {"notebook.zim"}), AskingReason::app_library);
  home.write("Downloads/Logseq Graph/logseq/config.edn", "{:meta/version 1}\n");
  asks("Logseq graph", library(home, "Downloads/Logseq Graph", {}), AskingReason::app_library);
  asks("compose stack with bind mounts", library(home, "Downloads/media stack/data", {}).parent_path(),
       AskingReason::app_library);

  home.write("Downloads/laptop backups/README", "This is a Borg Backup repository.\nSee https://borgbackup.readthedocs.io/\n");
  home.write("Downloads/laptop backups/config", "[repository]\nversion = 1\nsegments_per_dir = 1000\n");
  asks("backup tool's repository", library(home, "Downloads/laptop backups", {"data/"}), AskingReason::app_library);

  asks("MEGA sync folder", library(home, "Downloads/MEGA Docs", {".megaignore", ".debris/"}), AskingReason::app_library);
  asks("Seafile library", library(home, "Downloads/Seafile Team", {"seafile-ignore.txt"}), AskingReason::app_library);
  asks("Insync folder", library(home, "Downloads/Insync Drive", {".insync-trash/"}), AskingReason::app_library);
  asks("Kopia repository", library(home, "Downloads/kopia store", {"kopia.repository.f"}), AskingReason::app_library);
  asks("darktable library", library(home, "Downloads/Darkroom", {"library.db", "data.db"}), AskingReason::app_library);
  asks("copy of a mail or browser profile", library(home, "Downloads/Mail Profile", {"prefs.js", "times.json"}),
       AskingReason::app_library);
  append(home, ".config/onedrive/config", "# client settings\nsync_dir = \"~/Downloads/Work Drive\"\n");
  asks("folder the OneDrive client keeps in step", library(home, "Downloads/Work Drive", {}), AskingReason::named_by_setup);

  // Checkouts.
  library(home, "Downloads/Papers", {});
  const fs::path analysis = committed_repository(home.path("Downloads/Papers/analysis"));
  home.write("Downloads/Papers/analysis/README.md", "# notes, changed\n");
  asks("uncommitted work one level down", home.path("Downloads/Papers"), AskingReason::git_changes);
  const fs::path main_repo = committed_repository(home.path("Code/main"));
  git(main_repo, "worktree add -q " + quoted(home.path("Downloads/feature-x")));
  asks("linked worktree", home.path("Downloads/feature-x"), AskingReason::vcs_checkout);
  const fs::path module = committed_repository(home.path("Code/module"));
  const fs::path outer = committed_repository(home.path("Downloads/with-module"));
  git(outer, "submodule add -q " + quoted(module) + " lib");
  git(outer, "commit -qam module");
  home.write("Downloads/with-module/lib/README.md", "# changed inside the submodule\n");
  asks("changes inside a submodule", outer, AskingReason::git_changes);
  library(home, "Downloads/Client Work", {});
  committed_repository(home.path("Downloads/Client Work/2024/site"));
  asks("clean repository two levels down", home.path("Downloads/Client Work"), AskingReason::vcs_checkout);
  library(home, "Downloads/fossil notes", {});
  home.write("Downloads/fossil notes/.fslckout", "SQLite format 3");
  asks("Fossil checkout (its marker is a file)", home.path("Downloads/fossil notes"), AskingReason::vcs_checkout);
  asks("Pijul checkout", library(home, "Downloads/pijul notes", {".pijul/"}), AskingReason::vcs_checkout);
  library(home, "Downloads/site.git", {});
  git(home.path("Downloads/site.git"), "init -q --bare");
  asks("bare repository", home.path("Downloads/site.git"), AskingReason::vcs_checkout);
  library(home, "Downloads/Letters", {});
  run("git init -q --separate-git-dir " + quoted(home.path("Code/letters.git")) + " " +
      quoted(home.path("Downloads/Letters")) + " >/dev/null 2>&1");
  asks("checkout whose repository is kept apart (gitdir:)", home.path("Downloads/Letters"), AskingReason::vcs_checkout);
  if (installed("hg")) {
    library(home, "Downloads/hg notes", {});
    run("hg init " + quoted(home.path("Downloads/hg notes")));
    asks("Mercurial checkout", home.path("Downloads/hg notes"), AskingReason::vcs_checkout);
  }
  if (installed("svnadmin") && installed("svn")) {
    run("svnadmin create " + quoted(home.path("Code/svn-repo")));
    run("svn checkout -q file://" + home.path("Code/svn-repo").string() + " " + quoted(home.path("Downloads/svn docs")));
    library(home, "Downloads/svn docs", {});
    asks("Subversion checkout", home.path("Downloads/svn docs"), AskingReason::vcs_checkout);
  }

  // What the user's own set-up runs.
  const fs::path autostart = home.write("Downloads/sync-photos.sh", "#!/bin/sh\nrsync -a ~/Pictures /mnt/backup\n");
  append(home, ".config/autostart/photos.desktop",
         "[Desktop Entry]\nType=Application\nName=Photo sync\nExec=/bin/sh " + autostart.string() + "\n");
  asks("script in an autostart entry", autostart, AskingReason::named_by_setup);
  append(home, ".config/systemd/user/backup.service", "[Service]\nExecStart=%h/Downloads/backup.sh --all\n");
  asks("script of a systemd user unit", home.write("Downloads/backup.sh", "#!/bin/sh\necho backup\n"),
       AskingReason::named_by_setup);
  append(home, ".bashrc", "[ -f ~/Downloads/prompt.sh ] && source ~/Downloads/prompt.sh\n");
  asks("script sourced by .bashrc", home.write("Downloads/prompt.sh", "PS1='> '\n"), AskingReason::named_by_setup);
  append(home, ".bash_history", "bash ~/Downloads/deploy.sh --prod\n");
  asks("script in the shell history", home.write("Downloads/deploy.sh", "#!/bin/sh\necho deploy\n"),
       AskingReason::used_from_terminal);
  append(home, ".profile", "export PATH=\"$HOME/Downloads/toolchain/bin:$PATH\"\n");
  for (const char* tool : {"cc-wrap", "ld-wrap", "as-wrap"}) {
    home.write(std::string("Downloads/toolchain/bin/") + tool + ".sh", "#!/bin/sh\nexec true\n");
  }
  asks("toolchain folder on PATH", home.path("Downloads/toolchain"), AskingReason::named_by_setup);

  append(home, ".config/environment.d/60-tools.conf", "PATH=${HOME}/Downloads/envtools/bin:${PATH}\n");
  home.write("Downloads/envtools/bin/fmt-all.sh", "#!/bin/sh\nexec true\n");
  asks("tools folder on the session's PATH (environment.d)", home.path("Downloads/envtools"),
       AskingReason::named_by_setup);
  append(home, ".config/fish/fish_variables",
         "# This file contains fish universal variable definitions.\nSETUVAR fish_user_paths:/usr/local/go/bin\\x1e" +
             home.path("Downloads/fishtools/bin").string() + "\n");
  home.write("Downloads/fishtools/bin/greet.fish", "echo hi\n");
  asks("tools folder fish_add_path keeps", home.path("Downloads/fishtools"), AskingReason::named_by_setup);
  const fs::path vpn = home.write("Downloads/start-vpn.sh", "#!/bin/sh\necho vpn\n");
  append(home, ".config/autostart/vpn.desktop",
         "[Desktop Entry]\nType=Application\nName=VPN\nExec=sh -c \"sleep 5 && ~/Downloads/start-vpn.sh --quiet\"\n");
  asks("script inside an autostart entry's quoted command", vpn, AskingReason::named_by_setup);
  const fs::path app = home.write("Downloads/note editor.sh", "#!/bin/sh\nexec gedit \"$@\"\n");
  append(home, ".local/share/applications/note-editor.desktop",
         "[Desktop Entry]\nType=Application\nName=Note Editor\nExec=\"" + app.string() + "\" %F\n");
  asks("program a menu launcher starts", app, AskingReason::named_by_setup);
  append(home, ".config/systemd/user/scans.path", "[Path]\nPathChanged=%h/Downloads/scanner inbox\n");
  asks("folder a systemd path unit watches", library(home, "Downloads/scanner inbox", {}), AskingReason::named_by_setup);
  append(home, ".local/share/systemd/user/mirror.service", "[Service]\nExecStart=%h/Downloads/mirror.sh\n");
  asks("script of a unit kept with the user's data", home.write("Downloads/mirror.sh", "#!/bin/sh\necho m\n"),
       AskingReason::named_by_setup);
  home.write("Downloads/linter-1.4/bin/lint.sh", "#!/bin/sh\nexec true\n");
  fs::create_directories(home.path(".local/bin"));
  fs::create_symlink(home.path("Downloads/linter-1.4/bin/lint.sh"), home.path(".local/bin/lint"));
  asks("tool linked into ~/.local/bin", home.path("Downloads/linter-1.4"), AskingReason::named_by_setup);

  append(home, ".tmux.conf", "set -g mouse on\nsource-file ~/Downloads/tmux-theme.conf\n");
  asks("file the tmux configuration sources", home.write("Downloads/tmux-theme.conf", "set -g status-style bg=blue\n"),
       AskingReason::named_by_setup);
  append(home, ".gitconfig", "[include]\n\tpath = ~/Downloads/git-identities.conf\n");
  asks("file the git configuration includes",
       home.write("Downloads/git-identities.conf", "[user]\n\tname = Ann\n\temail = ann@example.org\n"),
       AskingReason::named_by_setup);

  append(home, ".config/i3/config", "bindsym $mod+Return exec i3-sensible-terminal\nexec --no-startup-id ~/Downloads/i3-start.sh\n");
  asks("script the window manager's configuration runs", home.write("Downloads/i3-start.sh", "#!/bin/sh\nnm-applet &\n"),
       AskingReason::named_by_setup);
  append(home, ".config/user-dirs.dirs", "XDG_TEMPLATES_DIR=\"$HOME/Downloads/Templates\"\n");
  leaves("folder the desktop keeps as the user's Templates", library(home, "Downloads/Templates", {}),
         "is or holds a folder Quorvel files into");
  const fs::path login_script = home.write("Downloads/plasma-login.sh", "#!/bin/sh\nxset b off\n");
  fs::create_directories(home.path(".config/autostart-scripts"));
  fs::create_symlink(login_script, home.path(".config/autostart-scripts/plasma-login.sh"));
  asks("script a log-in scripts folder links to", login_script, AskingReason::named_by_setup);

  append(home, ".config/systemd/user/nightly.service", "[Service]\nExecStart=-\"%h/Downloads/nightly sync.sh\" --full\n");
  asks("unit script named in quotes after an ignore-failure prefix",
       home.write("Downloads/nightly sync.sh", "#!/bin/sh\nrsync -a ~/Notes /mnt/nas\n"), AskingReason::named_by_setup);
  append(home, ".config/systemd/user/rotate.service", "[Service]\nExecStartPre=!!%h/Downloads/rotate.sh\nExecStart=@%h/Downloads/rotated.sh rotated\n");
  asks("unit script after a privileges prefix", home.write("Downloads/rotate.sh", "#!/bin/sh\nlogrotate\n"),
       AskingReason::named_by_setup);
  asks("unit script after the argument-zero prefix", home.write("Downloads/rotated.sh", "#!/bin/sh\necho r\n"),
       AskingReason::named_by_setup);
  append(home, "Desktop/Launchers/Journal.desktop",
         "[Desktop Entry]\nType=Application\nName=Journal\nExec=sh -c '$HOME/Downloads/open-journal.sh --today'\n");
  asks("script a launcher on the desktop runs", home.write("Downloads/open-journal.sh", "#!/bin/sh\nxdg-open ~/Journal\n"),
       AskingReason::named_by_setup);

  // Unfinished downloads of other downloaders.
  leaves("qBittorrent's partial file", home.write("Downloads/lecture.mkv.!qB", std::string(4096, 'v')),
         "Download or sync still in progress");
  home.write("Downloads/talk.mp4.aria2", std::string(64, 'a'));
  leaves("aria2's control file beside", home.write("Downloads/talk.mp4", std::string(4096, 'v')),
         "Download or sync still in progress");
  leaves("DownThemAll's partial file", home.write("Downloads/dataset.zip.dtapart", std::string(4096, 'z')),
         "Download or sync still in progress");
  leaves("WinSCP's partial file", home.write("Downloads/backup.tar.filepart", std::string(4096, 't')),
         "Download or sync still in progress");
  home.write("Downloads/manual.pdf.part", std::string(4096, 'p'));
  leaves("Firefox's placeholder beside its .part", home.write("Downloads/manual.pdf", ""), "");

  // Secrets.
  asks("age secret key",
       home.write("Downloads/age-key.txt", "# created: 2026-01-01\nAGE-SECRET-KEY-1QQPQXWZ6R8L9V0Y2Z3Z4Z5Z6Z7Z8Z9\n"),
       AskingReason::secret);
  asks("password export", home.write("Downloads/exported.csv", "name,url,username,password\nbank,https://b.example,me,pw\n"),
       AskingReason::secret);
  asks("recovery codes", home.write("Downloads/github-recovery-codes.txt", "a1b2c-3d4e5\nf6g7h-8i9j0\n"),
       AskingReason::secret);
  asks("PuTTY key", home.write("Downloads/server.ppk", "PuTTY-User-Key-File-3: ssh-ed25519\nEncryption: none\n"),
       AskingReason::secret);
  asks("OpenPGP secret key, binary export",
       home.write("Downloads/mine-secret.gpg", std::string("\x95\x01\xd8\x04\x65\x00", 6) + std::string(200, 'k')),
       AskingReason::secret);
  asks("wallet keystore",
       home.write("Downloads/UTC--2026-01-01T10-00-00.000Z--7e5f4552091a69125d5dfcb7b8c2659029395bdf",
                  R"({"address":"7e5f4552","crypto":{"cipher":"aes-128-ctr","ciphertext":"5318b4d5","kdf":"scrypt"}})"),
       AskingReason::secret);
  asks("backup codes in other words", home.write("Downloads/google codes.txt", "BACKUP VERIFICATION CODES\n1. 8246 1357\n"),
       AskingReason::secret);
  asks("a wallet's recovery phrase", home.write("Downloads/wallet words.txt", "Secret Recovery Phrase:\nlamp orbit …\n"),
       AskingReason::secret);
  asks("password database", home.write("Downloads/Family.kdbx", "\x03\xd9\xa2\x9a"), AskingReason::secret);
  const std::string authority = "    certificate-authority-data: " + std::string(2400, 'Q') + "\n";
  asks("kubeconfig whose token follows long certificate data",
       home.write("Downloads/cluster.yaml", "apiVersion: v1\nclusters:\n- cluster:\n" + authority +
                                                "kind: Config\nusers:\n- name: ci\n  user:\n    token: eyJhbGciOi.e30.x\n"),
       AskingReason::secret);
  asks("registry login in a container tool's config.json",
       home.write("Downloads/docker-config.json", "{\n  \"auths\": {\n    \"registry.example.org\": {\n"
                                                   "      \"auth\": \"YW5uOnMzY3JldA==\"\n    }\n  }\n}\n"),
       AskingReason::secret);
  asks(".npmrc token kept as a note",
       home.write("Downloads/npmrc work.txt", "registry=https://npm.example.org/\n//npm.example.org/:_authToken=npm_Qx81\n"),
       AskingReason::secret);
  asks("address with its password (git-credentials)",
       home.write("Downloads/saved logins.txt", "https://ann:ghp_Zq81t0k3nX@git.example.org\n"), AskingReason::secret);
  asks("rclone remote with its token",
       home.write("Downloads/rclone.conf", "[drive]\ntype = drive\ntoken = {\"access_token\":\"ya29.a0\"}\n"),
       AskingReason::secret);
  asks("netrc entry over several lines in a note",
       home.write("Downloads/server logins.txt", "machine ftp.example.org\n  login ann\n  password Tr0ub4dor&3\n"),
       AskingReason::secret);
  asks("PEM bundle whose key follows its certificate",
       home.write("Downloads/site bundle.pem", "-----BEGIN CERTIFICATE-----\n" + std::string(2000, 'C') +
                                                   "\n-----END CERTIFICATE-----\n" + kPrivateKey),
       AskingReason::secret);
  asks("one-time password seeds in a note",
       home.write("Downloads/2fa seeds.txt", "GitHub otpauth://totp/GitHub:ann?secret=JBSWY3DPEHPK3PXP&issuer=GitHub\n"),
       AskingReason::secret);
  asks("authenticator export written on one line",
       home.write("Downloads/aegis-export.json",
                  R"({"version":1,"db":{"entries":[{"type":"totp","name":"ann","info":{"secret":"JBSWY3DPEHPK3PXP"}}]}})"),
       AskingReason::secret);
  asks("a bot's token on a note's second line",
       home.write("Downloads/slack bot.txt", "Bot User OAuth Token\nxoxb-1234-5678-AbCdEfGhIjKl\n"), AskingReason::secret);
  asks("WireGuard key written without blanks",
       home.write("Downloads/wg0.conf", "[Interface]\nAddress = 10.0.0.2/32\nPrivateKey=yAnz5TF+lXXJte14tji3zlMNq+hd2=\n"),
       AskingReason::secret);
  asks("a database client's password in a note",
       home.write("Downloads/my.cnf.txt", "[client]\nuser=root\npassword=Sup3rS3cret\n"), AskingReason::secret);

  asks(".pgpass lines kept as a note",
       home.write("Downloads/pg logins.txt", "# reports\nreports.example.org:5433:sales:ann:Kw9rT2zQx\n"),
       AskingReason::secret);
  asks("a bearer token in a Markdown note",
       home.write("Downloads/api howto.md",
                  "# Calling the API\n\n    curl -H 'Authorization: Bearer 3f9c2a7d41e8b6c0a5d9f1e2' https://api.example.org\n"),
       AskingReason::secret);
  asks("an access token in an Org note", home.write("Downloads/tokens.org", "* CI\nHugging Face: hf_AbCdEfGhIjKlMnOpQrStUv\n"),
       AskingReason::secret);
  asks("GnuPG's own key file, named like a slide deck",
       home.write("Downloads/5C2E91.key", "Created: 20250301T101010\nKey: (private-key (rsa (n #00C1#)(e #010001#)))\n"),
       AskingReason::secret);
  asks("a copy of a GnuPG home", library(home, "Downloads/old laptop keys", {"private-keys-v1.d/"}), AskingReason::secret);
  asks("saved browser cookies",
       home.write("Downloads/cookies-export.txt",
                  "# Netscape HTTP Cookie File\nshop.example.org\tFALSE\t/\tTRUE\t1893456000\tsid\t9b1e4c7a2f\n"),
       AskingReason::secret);

  age_everything(home);
  return items;
}

void expect_each_waits(const Database& db, const std::vector<ReliedOnItem>& items) {
  for (const ReliedOnItem& item : items) {
    SCOPED_TRACE(item.name);
    EXPECT_TRUE(fs::exists(fs::symlink_status(item.path))) << item.path;
    std::vector<Proposal> pending;
    ASSERT_TRUE(db.for_each_row("SELECT " + std::string(kProposalColumns) +
                                    " FROM proposals WHERE status = 'pending' AND src = ?1",
                                [&](const Statement& row) { pending.push_back(proposal_from_row(row).value()); },
                                item.path.string()));
    if (!item.asking) {
      EXPECT_TRUE(pending.empty());
      continue;
    }
    EXPECT_EQ(pending.size(), 1u);
    if (pending.size() != 1) continue;
    const Proposal& p = pending.front();
    const std::vector<AskingReason> asking = proposal_asking(db, p.id).value();
    EXPECT_NE(std::ranges::find(asking, *item.asking), asking.end()) << asking_reasons_text(asking);
    EXPECT_NE(std::ranges::find(p.reasons, std::string(asking_sentence(*item.asking))), p.reasons.end())
        << p.reasons.front();
  }
}

}  // namespace quorvel::testing
