#include "app/settings/settings.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/db/markers.h"
#include "app/settings/settings_arg.h"
#include "app/settings/stored_settings.h"
#include "app/settings/watched_folders.h"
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
  struct Case {
    std::string stored;
    bool onboarded;
    Mode mode;
    int auto_threshold;
    bool paused;  // any field that took its default pauses organising
  };
  const std::vector<Case> cases = {
      {R"({"mode":"automatic","autoThreshold":75})", false, Mode::Automatic, 60, false},
      {R"({"mode":"balanced","autoThreshold":95})", false, Mode::Balanced, 75, false},
      {R"({"mode":"review","autoThreshold":95})", false, Mode::Review, 95, false},
      {R"({"mode":"balanced","autoThreshold":60})", false, Mode::Balanced, 60, false},
      {R"({"onboarded":true,"notAField":[1,2]})", true, Mode::Balanced, 75, false},
      // A field that cannot be read takes its default; the others keep their values.
      {R"({"onboarded":true,"mode":"bold"})", true, Mode::Balanced, 75, true},
      {R"({"onboarded":true,"autoThreshold":300})", true, Mode::Balanced, 75, true},
      {R"({"onboarded":true,"autoThreshold":-1})", true, Mode::Balanced, 75, true},
      {R"({"onboarded":true,"mode":"automatic","autoThreshold":80.0})", true, Mode::Automatic, 60, true},
      {R"({"onboarded":true,"paused":null})", true, Mode::Balanced, 75, true},
      {R"({"onboarded":true,"mode":"Balanced"})", true, Mode::Balanced, 75, true},
      {R"({"onboarded":true,"mode":"review","staleDays":"many"})", true, Mode::Review, 75, true},
      // A text that is not one object without repeated keys cannot be read at all.
      {R"({"onboarded":true,"onboarded":true})", false, Mode::Balanced, 75, true},
      {R"({"onboarded":true,"mode":"automatic")", false, Mode::Balanced, 75, true},
      {R"({"onboarded":true} {})", false, Mode::Balanced, 75, true},
      {R"([true])", false, Mode::Balanced, 75, true},
      // Read in time linear in the record, within the reader's bounds; past them, the defaults.
      {with_extra_keys(40'000), true, Mode::Automatic, 60, false},
      {with_extra_keys(50'000), false, Mode::Balanced, 75, true},
      {R"({"onboarded":true,"extra":)" + std::string(64, '[') + std::string(64, ']') + "}", false, Mode::Balanced, 75, true},
      {R"({"onboarded":true,"extra":)" + std::string(63, '[') + std::string(63, ']') + "}", true, Mode::Balanced, 75, false},
  };
  for (const auto& c : cases) {
    const Settings loaded = load(fixture.db(), c.stored, home);
    const std::string shown = c.stored.substr(0, 80);
    EXPECT_EQ(loaded.onboarded, c.onboarded) << shown;
    EXPECT_EQ(loaded.mode, c.mode) << shown;
    EXPECT_EQ(loaded.autoThreshold, c.auto_threshold) << shown;
    EXPECT_EQ(loaded.paused, c.paused) << shown;
  }
}

// A record unlike every default, in absolute folders and thresholds no fix-up changes.
Settings distinct_settings(const std::filesystem::path& home) {
  Settings s = default_settings(home);
  s.onboarded = true;
  s.watched = {(home / "Inbox").string()};
  s.mode = Mode::Review;
  s.autoThreshold = 101;
  s.reviewThreshold = 40;
  s.renameFiles = false;
  s.dateLayout = DateLayout::Year;
  s.privacyMode = true;
  s.protectedPaths = {(home / "Private").string(), (home / "Work").string()};
  s.neverTouch = {"*.key", "draft-*"};
  s.excludedExts = {"psd"};
  s.staleDays = 90;
  s.autoInstitutions = false;
  s.notifyMoves = false;
  s.finderMenu = false;
  s.organizeFolders = false;
  s.sortMessyFolders = false;
  s.folderQuietDays = 9;
  s.autoCleanup = false;
  s.stabilitySecs = 600;
  s.archiveDir = (home / "Set aside").string();
  s.allowTrash = true;
  s.useAi = false;
  s.splitSalesPurchases = false;
  s.shareUsage = false;
  s.theme = Theme::Dark;
  s.readExistingDates = false;
  s.remindDates = false;
  s.acceptedTerms = "2026-10-17";
  s.acceptedAt = 1'700'000'000;
  s.lastScan = 1'700'000'500;
  return s;
}

// Each field in turn holds a value of another type (or out of range, or an unknown word): only
// that field takes its default, organising is paused, and the reset is kept for the Home view.
TEST(Settings, OneUnreadableFieldOfEachTypeKeepsEveryOtherField) {
  const std::vector<nlohmann::ordered_json> candidates = {"many", "bold", 7,    -1,   256, 4294967296, 1.5,
                                                          true,   nullptr, nlohmann::ordered_json::object(), {1}};
  testing::TestDatabase fixture;
  const auto home = fixture.home().home();
  const nlohmann::ordered_json good = settings_to_json(distinct_settings(home));
  const nlohmann::ordered_json defaults = settings_to_json(default_settings(home));
  for (std::string_view key_view : settings_keys()) {
    const std::string key(key_view);
    int tried = 0;
    for (const auto& value : candidates) {
      // Only values the save command would refuse for this field (null is a value of the optional ones).
      if (settings_from_json(nlohmann::ordered_json{{key, value}}, home)) continue;
      ++tried;
      nlohmann::ordered_json stored = good;
      stored[key] = value;
      const Settings loaded = load(fixture.db(), stored.dump(), home);
      nlohmann::ordered_json expected = good;
      expected[key] = defaults[key];
      expected["paused"] = true;
      EXPECT_EQ(settings_to_json(loaded), expected) << key << " = " << value.dump();
      EXPECT_EQ(**settings_value(fixture.db(), "settings_reset"), "[\"" + key + "\"]") << key << " = " << value.dump();
      EXPECT_EQ(**settings_value(fixture.db(), "settings_unreadable_1"), stored.dump());
    }
    EXPECT_GE(tried, 4) << key;
  }
}

// One odd entry must not unprotect every folder: a list keeps the texts it holds.
TEST(Settings, AListWithOneOddEntryKeepsItsTexts) {
  testing::TestDatabase fixture;
  const auto home = fixture.home().home();
  const Settings loaded = load(fixture.db(), R"({"protectedPaths":["/p",3,"/q"],"neverTouch":[{"glob":"*.x"},"*.key"]})", home);
  EXPECT_EQ(loaded.protectedPaths, (std::vector<std::string>{"/p", "/q"}));
  EXPECT_EQ(loaded.neverTouch, (std::vector<std::string>{"*.key"}));
  EXPECT_TRUE(loaded.paused);
  EXPECT_EQ(**settings_value(fixture.db(), "settings_reset"), R"(["protectedPaths","neverTouch"])");
}

// The reset is told once: a later start with the same record gives no new keys.
TEST(Settings, AResetIsToldOncePerRecord) {
  testing::TestDatabase fixture;
  const auto home = fixture.home().home();
  ASSERT_TRUE(save_setting_value(fixture.db(), "settings", R"({"staleDays":"many"})"));
  std::vector<std::string> first, second;
  ASSERT_TRUE(load_settings(fixture.db(), home, &first));
  ASSERT_TRUE(load_settings(fixture.db(), home, &second));
  EXPECT_EQ(first, std::vector<std::string>{"staleDays"});
  EXPECT_TRUE(second.empty());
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
    EXPECT_TRUE(load(fixture.db(), stored, home).paused) << stored;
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
  EXPECT_EQ(expand_home_path("~//Documents//Tax", home), home / "Documents//Tax");
  EXPECT_EQ(expand_home_path("~//", home), home / "");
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

// The home has one spelling whichever way HOME names it, and a watched folder named through
// another spelling compares equal with the home's own.
TEST(Settings, TheHomeHasOneSpellingAndWatchedFoldersFollowIt) {
  testing::TempHome temp;
  const std::filesystem::path real = temp.home();
  const std::filesystem::path link = real.parent_path() / "linked-home";
  std::filesystem::create_directory_symlink(real, link);
  std::filesystem::create_directories(real / "Desktop");
  const std::string parent = real.parent_path().string();
  const std::string name = real.filename().string();
  for (const std::string& spelling : {real.string() + "/", link.string(), link.string() + "//", real.string(),
                                      parent + "//" + name, parent + "/./" + name + "/.", "/" + real.string(),
                                      link.string() + "/../" + name}) {
    setenv("HOME", spelling.c_str(), 1);
    EXPECT_EQ(home_dir_or_root(), real) << spelling;
  }
  EXPECT_EQ(absolute_watched_folders({(link / "Desktop").string(), "~/Desktop", (real / "Music").string()}, real),
            (std::vector<std::string>{(real / "Desktop").string(), (real / "Music").string()}));
}

}  // namespace
}  // namespace quorvel
