// The disk-space walk's test fixture: a temporary home, thresholds in KiB, and helpers to walk
// it and read the tree; shared by the walk's tests and the scan's.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "space/home_walk.h"
#include "support/temp_home.h"

namespace quorvel {

namespace fs = std::filesystem;
using testing::TempHome;

constexpr uint64_t kKiB = 1024;

inline ScanThresholds small_thresholds() { return ScanThresholds{20 * kKiB, 100 * kKiB, 2'592'000, 8 * kKiB}; }

class HomeWalkTest : public ::testing::Test {
 protected:
  // A file of `kib` KiB of data (so 4 KiB blocks allocate exactly that).
  fs::path file(std::string_view relative, uint64_t kib) const { return home.write(relative, std::string(kib * kKiB, 'x')); }

  WalkPlaces places() const {
    return WalkPlaces{home.home(), home.path("Archive"), home.path(".local/share/Trash"), small_thresholds(), listing_fails};
  }

  HomeWalkResult walk() {
    std::atomic<bool> cancel{false};
    auto result = walk_home(places(), cancel, progress);
    EXPECT_TRUE(result.ok());
    return std::move(result).value();
  }

  const FolderNode& node(const HomeWalkResult& result, std::string_view relative) {
    const FolderNode* found = find_folder_node(result.tree, fs::path(relative));
    if (!found) ADD_FAILURE() << "no node " << relative;
    static const FolderNode none;
    return found ? *found : none;
  }

  static std::vector<std::string> candidate_paths(const HomeWalkResult& result) {
    std::vector<std::string> paths;
    for (const auto& candidate : result.large_files) paths.push_back(candidate.path);
    std::sort(paths.begin(), paths.end());
    return paths;
  }

  TempHome home;
  StorageProgress progress;
  std::function<bool(const fs::path&)> listing_fails;
};

}  // namespace quorvel
