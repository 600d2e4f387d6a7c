/*
 * Holds the scan's fixed lists as data and leaves the matching to the callers. Each function
 * answers a span over a static constexpr array, so nothing is built at run time and a span, or a
 * string_view taken from it, stays valid for the whole run. A new row needs no other change here,
 * because the span takes its length from the array.
 */
#include "space/scan_tables.h"

namespace quorvel {

std::span<const ProtectedPlace> protected_places() {
  // Keys, passwords and mail: none of the disk scan's business, so never read.
  static constexpr ProtectedPlace kPlaces[] = {
      {".gnupg", "GnuPG keys"},
      {".ssh", "SSH keys"},
      {".pki", "Certificates"},
      {".local/share/keyrings", "Keyrings"},
      {".thunderbird", "Thunderbird mail"},
      {".mozilla", "Firefox profiles"},
      {".config/google-chrome", "Chrome profiles"},
      {".config/chromium", "Chromium profiles"},
      {".local/share/evolution", "Evolution mail"},
  };
  return kPlaces;
}

std::span<const DeveloperCachePlace> developer_cache_places() {
  // Each path stops at the part the tool can fetch or build again. For Cargo that is
  // registry/cache and registry/src, not .cargo itself, which also holds settings and installed
  // programs. The detail is a promise to the user, so a new row needs a path for which it holds.
  static constexpr DeveloperCachePlace kPlaces[] = {
      {"Library/Developer/Xcode/DerivedData", "Xcode build files", "Xcode makes these again the next time you build. That first build takes a little longer."},
      {"Library/Developer/Xcode/iOS DeviceSupport", "iPhone debugging files", "Xcode copies these from your iPhone again when you connect it."},
      {"Library/Developer/Xcode/watchOS DeviceSupport", "Apple Watch debugging files", "Xcode copies these from your watch again when you connect it."},
      {"Library/Developer/Xcode/tvOS DeviceSupport", "Apple TV debugging files", "Xcode copies these again when you connect the device."},
      {"Library/Developer/Xcode/visionOS DeviceSupport", "Vision Pro debugging files", "Xcode copies these again when you connect the device."},
      {"Library/Developer/CoreSimulator/Caches", "Simulator caches", "Made again when a simulator starts."},
      {".npm/_cacache", "npm download cache", "npm downloads packages again when a project needs them."},
      {".gradle/caches", "Gradle cache", "Gradle downloads what it needs again on the next build."},
      {".cargo/registry/cache", "Cargo downloads", "Cargo downloads crates again when a project needs them."},
      {".cargo/registry/src", "Cargo unpacked crates", "Cargo unpacks them again when a project needs them."},
      {".bun/install/cache", "Bun download cache", "Bun downloads packages again when a project needs them."},
  };
  return kPlaces;
}

std::span<const DeveloperCacheFolder> developer_cache_folders() {
  // Names are matched exactly, so their capitals matter: "Yarn" but "pip". The two rows marked
  // Reinstall are those whose detail tells the user to get the files back with a command; the
  // others are marked Safe. The two Electron folders share one title and detail.
  static constexpr DeveloperCacheFolder kFolders[] = {
      {"pip", "pip download cache", "pip downloads packages again when it needs them.", FindingSafety::Safe},
      {"Yarn", "Yarn download cache", "Yarn downloads packages again when a project needs them.", FindingSafety::Safe},
      {"pnpm", "pnpm cache", "pnpm fetches this again when it needs it.", FindingSafety::Safe},
      {"Cypress", "Cypress app", "Get it back with npx cypress install.", FindingSafety::Reinstall},
      {"Homebrew", "Homebrew downloads", "Homebrew downloads them again if it needs them.", FindingSafety::Safe},
      {"go-build", "Go build cache", "Go makes it again on the next build.", FindingSafety::Safe},
      {"node-gyp", "node-gyp headers", "Downloaded again when a package needs them.", FindingSafety::Safe},
      {"electron", "Electron downloads", "Downloaded again on the next install or build.", FindingSafety::Safe},
      {"electron-builder", "Electron downloads", "Downloaded again on the next install or build.", FindingSafety::Safe},
      {"CocoaPods", "CocoaPods cache", "pod install downloads them again.", FindingSafety::Safe},
      {"JetBrains", "JetBrains IDE caches", "Rebuilt when you open a project. The first indexing takes a while.", FindingSafety::Safe},
      {"ms-playwright", "Playwright browsers", "Get them back with npx playwright install.", FindingSafety::Reinstall},
  };
  return kFolders;
}

std::span<const std::string_view> system_cache_names() {
  // Entries must be in lower case, because they stand for lower-cased folder names; one with a
  // capital could not match. The last entry keeps Quorvel's own cache from being offered.
  static constexpr std::string_view kNames[] = {
      "cloudkit",
      "familycircle",
      "geoservices",
      "metadata",
      "passkit",
      "siritts",
      "temporaryitems",
      "storeassetd",
      "familycircled",
      "quorvel",
  };
  return kNames;
}

std::span<const std::string_view> history_or_login_names() {
  // Unlike the system names above, these keep their capitals and spaces. A name missing here
  // matters more than one too many: the folder holding it could then be offered, and a login or a
  // history would go with it.
  static constexpr std::string_view kNames[] = {
      "LocalHistory",       // JetBrains IDEs: every earlier version of the user's files
      "token",              // Hugging Face and other command-line logins
      "stored_tokens",
      "credentials",
      "credentials.json",
      "Cookies",
      "History",
      "Login Data",
  };
  return kNames;
}

std::span<const std::string_view> web_view_cache_names() {
  // Chromium-based applications use names such as "Code Cache" and "GPUCache" for data they can
  // rebuild, beside folders with settings and logins. That is why the list names the cache folders
  // one by one.
  static constexpr std::string_view kNames[] = {
      "Cache",
      "Code Cache",
      "GPUCache",
      "CachedData",
  };
  return kNames;
}

std::span<const std::string_view> web_view_profile_names() {
  // "Default", for example, is what Chromium calls its first profile in any application, so it
  // cannot serve as a title for the user.
  static constexpr std::string_view kNames[] = {
      "Default",
      "User Data",
      "Service Worker",
      "Partitions",
  };
  return kNames;
}

std::span<const std::string_view> idle_check_skipped_folders() {
  // Installs, builds and git write to these folders, so recent files in them say little about
  // whether someone still works on the project. Skipping them also spares the check some very
  // large trees. This is a wider set than has_regenerable_name accepts: "dist" and "vendor" are
  // here but not there.
  static constexpr std::string_view kNames[] = {
      "node_modules",
      ".git",
      "target",
      "build",
      "dist",
      ".next",
      ".venv",
      "venv",
      "vendor",
      "Pods",
      ".gradle",
      ".dart_tool",
  };
  return kNames;
}

std::span<const std::string_view> reverse_domain_prefixes() {
  // In "com.example.notes" the first part, "com", marks the whole as a reverse-domain name.
  static constexpr std::string_view kPrefixes[] = {
      "com",
      "org",
      "net",
      "io",
      "app",
      "dev",
      "co",
      "me",
      "us",
  };
  return kPrefixes;
}

std::span<const std::string_view> app_name_filler_parts() {
  // These parts describe a platform or a role rather than a product: in "com.example.notes.helper"
  // the part left out is "helper".
  static constexpr std::string_view kParts[] = {
      "client",
      "app",
      "mac",
      "macos",
      "osx",
      "desktop",
      "helper",
      "agent",
      "main",
      "shipit",
  };
  return kParts;
}

}  // namespace quorvel
