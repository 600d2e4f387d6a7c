#include "app/settings/settings.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/db/markers.h"
#include "support/test_database.h"
#include "util/home_path.h"

namespace quorvel {
namespace {

Settings load(const Database& db, const std::string& stored, const std::filesystem::path& home) {
  EXPECT_TRUE(save_setting_value(db, "settings", stored));
  auto loaded = load_settings(db, home);
  EXPECT_TRUE(loaded.ok());
  return *loaded;
}

TEST(Settings, EmptyTableGivesDefaults) {
  testing::TestDatabase fixture;
  const auto home = fixture.home().home();
  auto loaded = load_settings(fixture.db(), home);
  ASSERT_TRUE(loaded.ok());
  EXPECT_EQ(*loaded, default_settings(home));
  EXPECT_EQ(loaded->watched, (std::vector<std::string>{(home / "Downloads").string(), (home / "Desktop").string()}));
  EXPECT_EQ(loaded->archiveDir, (home / "Documents" / "Quorvel Archive").string());
}

// {"onboarded":true,"mode":"automatic","extra0":0,...}: keys no field has, as another version may store.
std::string with_extra_keys(size_t count) {
  std::string text = R"({"onboarded":true,"mode":"automatic")";
  for (size_t i = 0; i < count; ++i) text += ",\"extra" + std::to_string(i) + "\":" + std::to_string(i);
  return text + "}";
}

TEST(Settings, StoredRecordsLoadAsTheRulesSay) {
  testing::TestDatabase fixture;
  const auto home = fixture.home().home();
  const Settings defaults = default_settings(home);
  struct Case {
    std::string stored;
    bool onboarded;
    Mode mode;
    int auto_threshold;
  };
  const std::vector<Case> cases = {
      {R"({"mode":"automatic","autoThreshold":75})", false, Mode::Automatic, 60},
      {R"({"mode":"balanced","autoThreshold":95})", false, Mode::Balanced, 75},
      {R"({"mode":"review","autoThreshold":95})", false, Mode::Review, 95},
      {R"({"mode":"balanced","autoThreshold":60})", false, Mode::Balanced, 60},
      {R"({"onboarded":true,"notAField":[1,2]})", true, Mode::Balanced, 75},
      // Anything not exactly right sends the whole record back to the defaults.
      {R"({"onboarded":true,"mode":"bold"})", false, Mode::Balanced, 75},
      {R"({"onboarded":true,"onboarded":true})", false, Mode::Balanced, 75},
      {R"({"onboarded":true,"autoThreshold":300})", false, Mode::Balanced, 75},
      {R"({"onboarded":true,"autoThreshold":-1})", false, Mode::Balanced, 75},
      {R"({"onboarded":true,"autoThreshold":80.0})", false, Mode::Balanced, 75},
      {R"({"onboarded":true,"paused":null})", false, Mode::Balanced, 75},
      {R"({"onboarded":true,"watched":["/a",3]})", false, Mode::Balanced, 75},
      {R"({"onboarded":true,"mode":"Balanced"})", false, Mode::Balanced, 75},
      {R"({"onboarded":true,"mode":"automatic")", false, Mode::Balanced, 75},
      {R"({"onboarded":true} {})", false, Mode::Balanced, 75},
      {R"([true])", false, Mode::Balanced, 75},
      // Read in time linear in the record, within the reader's bounds; past them, the defaults.
      {with_extra_keys(40'000), true, Mode::Automatic, 60},
      {with_extra_keys(50'000), false, Mode::Balanced, 75},
      {R"({"onboarded":true,"extra":)" + std::string(64, '[') + std::string(64, ']') + "}", false, Mode::Balanced, 75},
      {R"({"onboarded":true,"extra":)" + std::string(63, '[') + std::string(63, ']') + "}", true, Mode::Balanced, 75},
  };
  for (const auto& c : cases) {
    const Settings loaded = load(fixture.db(), c.stored, home);
    const std::string shown = c.stored.substr(0, 80);
    EXPECT_EQ(loaded.onboarded, c.onboarded) << shown;
    EXPECT_EQ(loaded.mode, c.mode) << shown;
    EXPECT_EQ(loaded.autoThreshold, c.auto_threshold) << shown;
    EXPECT_EQ(loaded.watched, defaults.watched) << shown;
  }
}

// Older versions stored watched folders as typed; every reader opens and compares them as they are.
TEST(Settings, WatchedFoldersOfAnOlderRecordLoadAbsolute) {
  testing::TestDatabase fixture;
  const auto home = fixture.home().home();
  const Settings loaded = load(fixture.db(), R"({"watched":["~/Downloads","~","/media/usb/Scans/","~other/x"]})", home);
  EXPECT_EQ(loaded.watched, (std::vector<std::string>{(home / "Downloads").string(), home.string(), "/media/usb/Scans",
                                                      "~other/x"}));
}

// A record that lists one folder in several forms loads it once, where its first form stood.
TEST(Settings, AFolderStoredTwiceLoadsOnce) {
  testing::TestDatabase fixture;
  const auto home = fixture.home().home();
  const std::string downloads = (home / "Downloads").string();
  const Settings loaded =
      load(fixture.db(), R"({"watched":["~/Downloads","~/Desktop","~/Downloads/",")" + downloads + R"("]})", home);
  EXPECT_EQ(loaded.watched, (std::vector<std::string>{downloads, (home / "Desktop").string()}));
}

TEST(Settings, AnUnreadableRecordIsKeptBeforeTheDefaultsAreUsed) {
  testing::TestDatabase fixture;
  const auto home = fixture.home().home();
  const std::vector<std::string> bad = {R"({"onboarded":true,"autoThreshold":300})",
                                        R"({"onboarded":true,"mode":"bold"})", R"({"onboarded":tru)",
                                        R"({"onboarded":true,"paused":null})"};
  for (const std::string& stored : bad) {
    EXPECT_EQ(load(fixture.db(), stored, home), default_settings(home)) << stored;
    EXPECT_EQ(**settings_value(fixture.db(), "settings_unreadable_1"), stored);
    // The record itself stays as it was until the user saves again.
    EXPECT_EQ(**settings_value(fixture.db(), "settings"), stored);
  }
  // A second start with the same record keeps it once; the newest three are kept.
  load(fixture.db(), bad.back(), home);
  EXPECT_EQ(**settings_value(fixture.db(), "settings_unreadable_2"), bad[2]);
  EXPECT_EQ(**settings_value(fixture.db(), "settings_unreadable_3"), bad[1]);
  EXPECT_FALSE(*settings_value(fixture.db(), "settings_unreadable_4"));
}

TEST(Settings, LoadingNeverWritesBack) {
  testing::TestDatabase fixture;
  const std::string stored = R"({"mode":"automatic","autoThreshold":75})";
  load(fixture.db(), stored, fixture.home().home());
  EXPECT_EQ(**settings_value(fixture.db(), "settings"), stored);
}

TEST(Settings, StoreWritesEveryFieldInOrderAndRoundTrips) {
  testing::TestDatabase fixture;
  const auto home = fixture.home().home();
  Settings settings = default_settings(home);
  settings.onboarded = true;
  settings.dateLayout = DateLayout::YearMonth;
  settings.theme = Theme::Dark;
  settings.lastScan = 1'700'000'123;
  settings.stabilitySecs = 1ull << 40;
  ASSERT_TRUE(store_settings(fixture.db(), settings));

  const std::string text = **settings_value(fixture.db(), "settings");
  EXPECT_TRUE(text.starts_with(R"({"onboarded":true,"watched":[)")) << text;
  EXPECT_NE(text.find(R"("dateLayout":"year_month")"), std::string::npos);
  EXPECT_TRUE(text.ends_with(R"("acceptedTerms":null,"acceptedAt":null,"lastScan":1700000123})")) << text;
  EXPECT_EQ(text.find(' ', text.find("\"mode\"")), text.find(" Archive"));  // compact: the only blank is in a path
  EXPECT_EQ(settings_to_json(settings).size(), 32u);

  auto loaded = load_settings(fixture.db(), home);
  ASSERT_TRUE(loaded.ok());
  EXPECT_EQ(*loaded, settings);
}

TEST(HomePath, ExpansionAndFallback) {
  const std::filesystem::path home = "/home/ann";
  EXPECT_EQ(expand_home_path("~", home), home);
  EXPECT_EQ(expand_home_path("~/Documents/Tax", home), home / "Documents/Tax");
  EXPECT_EQ(expand_home_path("~bob/x", home), "~bob/x");
  EXPECT_EQ(expand_home_path("/a/~/b", home), "/a/~/b");
  EXPECT_EQ(expand_home_path("relative", home), "relative");

  testing::TempHome temp;
  EXPECT_EQ(home_dir_or_root(), temp.home());
  setenv("HOME", "", 1);
  const auto fallback = home_dir_or_root();
  EXPECT_FALSE(fallback.empty());
  EXPECT_NE(fallback, "");
}

}  // namespace
}  // namespace quorvel
