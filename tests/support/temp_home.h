// TempHome: a temporary home folder (with HOME pointed at it for the test's life, and
// XDG_RUNTIME_DIR at a private folder beside it), its data folder, and helpers to write files into it. Every test that touches files uses one, so no test
// reaches the real home folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quorvel::testing {

class TempHome {
 public:
  TempHome();
  ~TempHome();
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  const std::filesystem::path& home() const { return home_; }
  std::filesystem::path data_dir() const { return home_ / ".local/share/com.quorvel.app"; }
  // home / relative, as a path.
  std::filesystem::path path(std::string_view relative) const { return home_ / relative; }
  // Writes `content` to home / relative, creating parent folders; returns the full path.
  std::filesystem::path write(std::string_view relative, std::string_view content) const;

 private:
  std::filesystem::path root_;
  std::filesystem::path home_;
  std::string saved_home_;
  std::string saved_xdg_data_;
  std::string saved_xdg_runtime_;
  bool had_home_ = false;
  bool had_xdg_data_ = false;
  bool had_xdg_runtime_ = false;
};

// Reads a whole file into a string ("" when it cannot be read).
std::string read_text_file(const std::filesystem::path& path);

}  // namespace quorvel::testing
