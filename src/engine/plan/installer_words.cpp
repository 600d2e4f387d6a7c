#include "engine/plan/installer_words.h"

namespace quorvel {

// Tried on the lower-cased file name, in this order.
const std::vector<std::string_view>& installer_extensions() {
  static const std::vector<std::string_view> words = {
      ".dmg",
      ".pkg",
      ".mpkg",
      ".exe",
      ".msi",
      ".msix",
      ".appimage",
      ".deb",
      ".rpm",
      ".zip",
      ".tar",
      ".gz",
      ".tgz",
      ".bz2",
      ".xz",
      ".7z",
      ".rar",
      ".app",
  };
  return words;
}

// Platform and packaging words that are never part of an application name.
const std::vector<std::string_view>& installer_stop_words() {
  static const std::vector<std::string_view> words = {
      "mac",
      "macos",
      "osx",
      "darwin",
      "apple",
      "silicon",
      "intel",
      "win",
      "win32",
      "win64",
      "windows",
      "linux",
      "x64",
      "x86",
      "x86_64",
      "amd64",
      "arm",
      "arm64",
      "aarch64",
      "universal",
      "setup",
      "installer",
      "install",
      "portable",
      "latest",
      "stable",
      "release",
      "beta",
      "full",
      "offline",
      "online",
      "user",
      "system",
      "app",
  };
  return words;
}

// With a version number, these make an archive an app download.
const std::vector<std::string_view>& app_download_words() {
  static const std::vector<std::string_view> words = {
      "macos",
      "osx",
      "darwin",
      "win32",
      "win64",
      "windows",
      "x64",
      "x86_64",
      "arm64",
      "aarch64",
      "universal",
      "setup",
      "installer",
      "portable",
  };
  return words;
}

// Library folders where the user keeps installers.
const std::vector<std::string_view>& software_folder_names() {
  static const std::vector<std::string_view> words = {
      "software",
      "installers",
      "apps",
      "app installers",
  };
  return words;
}

}  // namespace quorvel
