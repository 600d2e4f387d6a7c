/*
 * Creates a private folder tree under the system's temporary directory and points HOME and
 * XDG_RUNTIME_DIR into it until the object ends. The constructor records the earlier values before
 * changing them, and the destructor puts those back before it deletes the tree. The environment
 * belongs to the whole process, so nested objects must end in reverse order of creation.
 */
#include "support/temp_home.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quorvel::testing {
namespace {

// mkdtemp replaces the six X's in place, so `pattern` ends up holding the name of the folder it
// created.
std::filesystem::path make_temp_root() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return std::filesystem::path(pattern);
}

// `had` keeps an unset variable apart from one set to an empty string; `saved` is left alone when
// unset.
void save_env(const char* name, std::string& saved, bool& had) {
  const char* value = std::getenv(name);
  had = value != nullptr;
  if (value) saved = value;
}

void restore_env(const char* name, const std::string& saved, bool had) {
  if (had) {
    setenv(name, saved.c_str(), 1);
  } else {
    unsetenv(name);
  }
}

}  // namespace

TempHome::TempHome() : root_(make_temp_root()), home_(root_ / "home") {
  std::filesystem::create_directories(home_);
  save_env("HOME", saved_home_, had_home_);
  save_env("XDG_DATA_HOME", saved_xdg_data_, had_xdg_data_);
  save_env("XDG_RUNTIME_DIR", saved_xdg_runtime_, had_xdg_runtime_);
  setenv("HOME", home_.c_str(), 1);
  // Without it, the data folder defaults to .local/share under HOME, where data_dir() looks.
  unsetenv("XDG_DATA_HOME");
  // The user's own user-dirs.dirs would name the standard folders of the temporary home; a test that
  // wants the variable sets it itself.
  unsetenv("XDG_CONFIG_HOME");
  const auto runtime = root_ / "run";
  std::filesystem::create_directory(runtime);
  // The XDG standard wants the runtime folder open to its owner alone, whatever the umask gave.
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}

TempHome::~TempHome() {
  restore_env("HOME", saved_home_, had_home_);
  restore_env("XDG_DATA_HOME", saved_xdg_data_, had_xdg_data_);
  restore_env("XDG_RUNTIME_DIR", saved_xdg_runtime_, had_xdg_runtime_);
  std::error_code ignored;
  // Removing entries needs write and search permission on the root, which a test may have taken
  // away.
  std::filesystem::permissions(root_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(root_, ignored);
}

std::filesystem::path TempHome::write(std::string_view relative, std::string_view content) const {
  const auto full = home_ / relative;
  std::filesystem::create_directories(full.parent_path());
  std::ofstream out(full, std::ios::binary);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  return full;
}

std::string read_text_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

}  // namespace quorvel::testing
