// Shared set-up of the planner's tests: a temporary home with its learning context (default
// settings, a fixed "now", the time zone fixed to UTC), and builders for files and
// classifications. Header-only; included by the *_test.cpp files of this folder only.
#pragma once

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/settings/settings.h"
#include "engine/known_folders/known_folder_index.h"
#include "engine/learning/learning_context.h"
#include "engine/plan/plan_file_destination.h"
#include "platform/clock.h"
#include "support/temp_home.h"
#include "understand/kinds/file_name_parts.h"

namespace quorvel::testing {

// 2024-06-15 12:00:00 UTC.
inline constexpr int64_t kPlanNow = 1'718'452'800;
inline constexpr int64_t kDay = 86'400;

inline CalendarDate ymd(int y, unsigned m, unsigned d) {
  return CalendarDate{std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)};
}

inline Classification classified(DocCategory category, FileKind kind, uint8_t confidence,
                                 std::vector<std::string> reasons = {}) {
  Classification c;
  c.category = category;
  c.kind = kind;
  c.confidence = confidence;
  c.reasons = std::move(reasons);
  return c;
}

class PlanFixture : public ::testing::Test {
 protected:
  PlanFixture() {
    const char* tz = std::getenv("TZ");
    had_tz_ = tz != nullptr;
    if (tz) saved_tz_ = tz;
    setenv("TZ", "UTC", 1);
    tzset();
    context.settings = default_settings(home.home());
    context.home = home.home();
    context.standard = StandardFolders(home.home());
    context.now = kPlanNow;
    context.now_local = local_time(kPlanNow);
  }
  ~PlanFixture() override {
    if (had_tz_) {
      setenv("TZ", saved_tz_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

  std::filesystem::path path(std::string_view relative) const { return home.path(relative); }

  // Creates the folders under home and reads them into the context's known folder index.
  void make_folders(const std::vector<std::string>& relative) {
    for (const auto& folder : relative) std::filesystem::create_directories(home.path(folder));
    context.known_folders = load_known_folder_index(home.home(), {});
  }

  // A record for home/relative (the file is not created), modified and arrived a week before now.
  FileRecord file(std::string_view relative) const {
    FileRecord record;
    record.path = home.path(relative);
    record.name = record.path.filename().string();
    const FileNameParts parts = split_file_name(record.name);
    record.stem = parts.stem;
    record.ext = parts.extension;
    record.modified = kPlanNow - 7 * kDay;
    record.arrived = kPlanNow - 7 * kDay;
    return record;
  }

  FilePlan plan(const FileRecord& record, const Classification& c, std::optional<std::string_view> text = std::nullopt) {
    return plan_file_destination(record, c, text, context);
  }

  TempHome home;
  LearningContext context;

 private:
  std::string saved_tz_;
  bool had_tz_ = false;
};

}  // namespace quorvel::testing
