// A temporary home with the real database for the discovery and company-folder tests: indexed
// files with their texts, folders on disk, and the default settings of that home.
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "app/settings/settings.h"
#include "support/fake_clock.h"
#include "support/test_database.h"

namespace quorvel {

class CompanyTestHome : public ::testing::Test {
 protected:
  testing::TestDatabase fixture;
  Settings settings = default_settings(fixture.home().home());
  testing::FakeClock clock{std::time(nullptr) + 3600};  // every file written by a test has settled

  const Database& db() const { return fixture.db(); }
  std::filesystem::path home() const { return fixture.home().home(); }
  std::filesystem::path path(std::string_view relative) const { return fixture.home().path(relative); }

  // Indexes home/relative with the text (written to disk unless `on_disk` is false).
  std::filesystem::path index_file(std::string_view relative, std::optional<std::string> text, bool on_disk = true) const {
    const std::filesystem::path file = on_disk ? fixture.home().write(relative, text.value_or("x")) : path(relative);
    EXPECT_TRUE(db().execute("INSERT INTO files (path, name, ext, kind, category, size, modified, text, seen_at) "
                             "VALUES (?1, ?2, 'pdf', 'pdf', 'Other', 1, 1, ?3, 1)",
                             file.string(), file.filename().string(), text)
                    .ok());
    return file;
  }
  void make_folder(std::string_view relative) const { std::filesystem::create_directories(path(relative)); }
};

}  // namespace quorvel
