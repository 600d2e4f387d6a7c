// The settings commands through the bridge.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "app/db/markers.h"
#include "app/now.h"
#include "app/settings/settings.h"
#include "app/settings/unreadable_settings.h"
#include "commands/commands_test_fixture.h"
#include "support/patience.h"

namespace quorvel {
namespace {

using nlohmann::ordered_json;

class SettingsCommandsTest : public testing::CommandsTest {
 protected:
  // An empty optional brings back the state in which no terms were ever accepted. The ASSERT
  // leaves only this helper when it fails; the calling test runs on.
  void set_accepted_terms(std::optional<std::string> version) {
    ASSERT_TRUE(fixture.state.update_settings([&](Settings& settings) { settings.acceptedTerms = version; }));
  }
};

TEST_F(SettingsCommandsTest, GetSettingsAnswersTheHeldRecord) {
  ASSERT_TRUE(fixture.state.update_settings([](Settings& settings) { settings.archiveDir = "~/Kept"; }));
  EXPECT_EQ(call("get_settings"), settings_to_json(fixture.state.current_settings()));
  // The "~" comes back as it was put in: reading the settings expands nothing, and of the folder
  // fields only the watched ones are made absolute, by the commands that store them.
  EXPECT_EQ(call("get_settings")["archiveDir"], "~/Kept");
}

TEST_F(SettingsCommandsTest, LegalStatusComparesTheAcceptedVersionExactly) {
  // updated needs an earlier acceptance that differs from the current version, so it stays false
  // when nothing was accepted. The last case ends in a space: the texts are compared whole,
  // without trimming, and it counts as other terms.
  const struct {
    std::optional<std::string> accepted_terms;
    bool accepted;
    bool updated;
  } cases[] = {
      {std::nullopt, false, false},
      {"2026-10-17", true, false},
      {"2025-01-01", false, true},
      {"2026-10-17 ", false, true},
  };
  for (const auto& c : cases) {
    set_accepted_terms(c.accepted_terms);
    EXPECT_EQ(call("legal_status"), (ordered_json{{"version", "2026-10-17"}, {"accepted", c.accepted}, {"updated", c.updated}}))
        << c.accepted_terms.value_or("null");
  }
}

TEST_F(SettingsCommandsTest, AcceptingTheTermsStoresVersionTimeAndChoice) {
  // accept_terms reads the time itself, so the test takes the seconds before and after the call
  // and expects acceptedAt to lie between them, both ends included.
  const int64_t before = now_unix_seconds();
  EXPECT_EQ(call("accept_terms", R"({"shareUsage":false})"), nullptr);
  const int64_t after = now_unix_seconds();

  DbGuard db = fixture.state.lock_db();
  const Settings stored = load_settings(*db, home().home()).value();
  // Comparing the whole record shows that what is held in memory and what was written agree in
  // every field, not just in those set by this command.
  EXPECT_EQ(stored, fixture.state.current_settings());
  EXPECT_EQ(stored.acceptedTerms, "2026-10-17");
  EXPECT_FALSE(stored.shareUsage);
  ASSERT_TRUE(stored.acceptedAt);
  EXPECT_GE(*stored.acceptedAt, before);
  EXPECT_LE(*stored.acceptedAt, after);
  EXPECT_NE(testing::read_text_file(logs.log()).find("terms 2026-10-17 accepted (count install: false)\n"),
            std::string::npos);
}

TEST_F(SettingsCommandsTest, AcceptingAfterAcceptanceMakesTheStatusCurrent) {
  // The older acceptance is overwritten: the settings hold one accepted version, so the status
  // turns from updated to accepted.
  set_accepted_terms("2025-01-01");
  EXPECT_EQ(call("accept_terms", R"({"shareUsage":true})"), nullptr);
  EXPECT_EQ(call("legal_status")["accepted"], true);
  EXPECT_TRUE(fixture.state.current_settings().shareUsage);
}

TEST_F(SettingsCommandsTest, AcceptTermsArgumentAndStoringErrors) {
  EXPECT_EQ(client.invoke("accept_terms", "{}").body,
            "invalid args `shareUsage` for command `accept_terms`: command accept_terms missing required key "
            "shareUsage");
  EXPECT_EQ(client.invoke("accept_terms", R"({"shareUsage":"yes"})").body,
            "invalid args `shareUsage` for command `accept_terms`: invalid type: string \"yes\", expected a boolean");
  // Both calls failed while their arguments were being read, before accept_terms could change the
  // settings.
  EXPECT_FALSE(fixture.state.current_settings().acceptedTerms);

  {
    // With its table gone the settings can no longer be stored, while the copy in memory still can
    // be changed. The block releases the database lock before the command, which needs it for
    // storing.
    DbGuard db = fixture.state.lock_db();
    ASSERT_TRUE(db->exec("DROP TABLE settings"));
  }
  const auto reply = client.invoke("accept_terms", R"({"shareUsage":true})");
  // A failure to store answers 500, unlike refused arguments, which answer 400.
  EXPECT_EQ(reply.status, 500);
  EXPECT_NE(reply.body.find("settings"), std::string::npos) << reply.body;
  // The record in memory keeps the acceptance even though it could not be stored.
  EXPECT_EQ(fixture.state.current_settings().acceptedTerms, "2026-10-17");
}


// The real folder watcher over the fixture's state, and a notifier whose permission is never
// granted, so that every request asks.
class SettingsChangeTest : public SettingsCommandsTest {
 protected:
  SettingsChangeTest() { notifier.set_permission(0, {true, std::nullopt}, 0); }
  // Writes a file into each folder of `others` (relative to the home), then into each of `watched`,
  // and answers whether the running watcher saw exactly the latter: its events keep their order,
  // so once the last of those arrived (at most 5 s) a file of `others` would have too.
  bool watcher_sees_only(const std::vector<std::string>& watched, const std::vector<std::string>& others) {
    {
      // The watcher adds to this map from outside the test, so it is touched only under its mutex.
      // Paths left from an earlier round would upset the exact comparison below.
      std::lock_guard lock(fixture.state.pending()->mutex);
      fixture.state.pending()->paths.clear();
    }
    for (const auto& folder : others) new_file_in(folder);
    std::set<std::string> expected;
    for (const auto& folder : watched) expected.insert(new_file_in(folder));
    // The others' files were made first, so a wrongly watched one is seen before the last expected.
    std::set<std::string> seen;
    // Waits until the expected paths are contained in what was seen, not until both are equal. An
    // extra path therefore ends the wait normally and then fails the comparison.
    testing::wait_until([&] {
      seen = pending_paths();
      return std::includes(seen.begin(), seen.end(), expected.begin(), expected.end());
    });
    EXPECT_EQ(seen, expected) << "the watcher's files (waited for up to a minute)";
    return seen == expected;
  }
  // The permission request runs on a thread of its own.
  bool permission_requested(int times) {
    // Waits for at least this many requests and then demands exactly this many, so one too many
    // fails as well. The count is the total since the notifier was made, not since the last call.
    testing::wait_until([&] { return notifier.permission_requests() >= times; });
    return notifier.permission_requests() == times;
  }
  // Reads the table and not the copy in memory, because the two differ after a failed store.
  Settings stored() {
    DbGuard db = fixture.state.lock_db();
    return load_settings(*db, home().home()).value();
  }
  // Storing may update a row or insert one, so both are blocked. RAISE(ABORT) undoes the statement
  // and hands its text on as the error, which the tests then look for in the answer. Reading the
  // settings still works, and so do writes to other tables.
  void refuse_settings_writes() {
    sql("CREATE TRIGGER no_update BEFORE UPDATE ON settings BEGIN SELECT RAISE(ABORT, 'settings are read-only'); END");
    sql("CREATE TRIGGER no_insert BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'settings are read-only'); END");
  }
  // Starts from the held record because save_settings takes the whole of it: a field that is not
  // sent falls back to its default, so sending the changed field alone would reset the others.
  std::string save_args(const std::function<void(ordered_json&)>& change) {
    ordered_json record = settings_to_json(fixture.state.current_settings());
    change(record);
    return ordered_json{{"settings", record}}.dump();
  }

 private:
  // The counter never goes back, so a test that checks the watcher several times gets new names in
  // each round and an event for an earlier file cannot pass for a new one.
  std::string new_file_in(const std::string& folder) {
    return home().write(folder + "/seen-" + std::to_string(++files_) + ".txt", "x").string();
  }
  // Copies the paths under the lock into a set, whose sorted order std::includes relies on.
  std::set<std::string> pending_paths() {
    std::lock_guard lock(fixture.state.pending()->mutex);
    std::set<std::string> paths;
    for (const auto& [path, at] : fixture.state.pending()->paths) paths.insert(path);
    return paths;
  }
  int files_ = 0;
};

TEST_F(SettingsChangeTest, SaveSettingsLimitsTheReviewThreshold) {
  // Two limits apply in turn. Reading the argument accepts 0 to 255 and refuses the rest, so 256
  // is an error and does not wrap round to 0. What passes is then clamped to 1 to 100: 0 is stored
  // as 1 and 150 as 100.
  const struct {
    ordered_json sent;
    std::optional<int> stored;  // none: the call is refused
    const char* error;
  } cases[] = {
      {0, 1, ""},
      {100, 100, ""},
      {150, 100, ""},
      {256, std::nullopt, "reviewThreshold: invalid value: integer `256`, expected u8"},
      {-1, std::nullopt, "reviewThreshold: invalid value: integer `-1`, expected u8"},
      {"5", std::nullopt, "reviewThreshold: invalid type: string \"5\", expected u8"},
  };
  for (const auto& c : cases) {
    const std::string args = save_args([&](ordered_json& s) { s["reviewThreshold"] = c.sent; });
    if (c.stored) {
      EXPECT_EQ(call("save_settings", args)["reviewThreshold"], *c.stored) << c.sent;
      EXPECT_EQ(stored().reviewThreshold, *c.stored);
    } else {
      EXPECT_EQ(error_of("save_settings", args),
                std::string("invalid args `settings` for command `save_settings`: ") + c.error);
    }
  }
}

TEST_F(SettingsChangeTest, SaveSettingsKeepsOnboardingAndLastScanAndDefaultsWhatIsMissing) {
  // The first two values must survive the save. The theme is set away from its default so that its
  // loss can be seen.
  ASSERT_TRUE(fixture.state.update_settings([](Settings& s) {
    s.onboarded = true;
    s.lastScan = 1234;
    s.theme = Theme::Dark;
  }));
  events();
  // The page's onboarded and lastScan contradict the held ones and are replaced by them. The
  // erased theme comes back as the default "auto", not as the held Dark, and the unknown key is
  // dropped without an error.
  const std::string args = save_args([&](ordered_json& s) {
    s["onboarded"] = false;
    s["lastScan"] = 99;
    s.erase("theme");
    s["unknownKey"] = true;
    s["watched"] = {home().path("Inbox"), "~/Desktop"};
  });
  // The save ends by starting the watcher, so the folders are made before it. Downloads is there
  // only to show that a folder left out of the list is not watched.
  for (const char* folder : {"Inbox", "Desktop", "Downloads"}) std::filesystem::create_directories(home().path(folder));
  const ordered_json answer = call("save_settings", args);
  EXPECT_EQ(answer, settings_to_json(fixture.state.current_settings()));
  EXPECT_EQ(answer["onboarded"], true);
  EXPECT_EQ(answer["lastScan"], 1234);
  EXPECT_EQ(answer["theme"], "auto");
  EXPECT_FALSE(answer.contains("unknownKey"));
  EXPECT_EQ(stored(), fixture.state.current_settings());
  // "~" is expanded before the record is stored, so every reader of the folders agrees.
  EXPECT_TRUE(watcher_sees_only({"Inbox", "Desktop"}, {"Downloads"}));
  EXPECT_EQ(updated_events(), 1u);
}

// Such an object would put every setting back to its default, losing what the user set.
TEST_F(SettingsChangeTest, AnObjectWithNoSettingToSaveIsRefusedAndLosesNothing) {
  // Both values are moved off their defaults, since a reset to the defaults would otherwise go
  // unnoticed.
  ASSERT_TRUE(fixture.state.update_settings([](Settings& s) {
    s.reviewThreshold = 88;
    s.theme = Theme::Dark;
  }));
  const Settings before = fixture.state.current_settings();
  events();
  // The third object has known fields, but only the two that a save ignores in favour of the held
  // values, so it too leaves nothing to save.
  for (const char* sent : {R"({})", R"({"unknownKey":true})", R"({"onboarded":true,"lastScan":5})"}) {
    const testing::HttpReply reply = client.invoke("save_settings", std::string(R"({"settings":)") + sent + "}");
    EXPECT_EQ(reply.status, 400) << sent;
    EXPECT_EQ(reply.body,
              "invalid args `settings` for command `save_settings`: none of the known settings fields is given")
        << sent;
  }
  EXPECT_EQ(fixture.state.current_settings(), before);
  EXPECT_EQ(stored(), before);
  // The updated event belongs to a successful answer; a refused call sends none.
  EXPECT_EQ(updated_events(), 0u);
}

TEST_F(SettingsChangeTest, RelativeFoldersAreRefusedAndNothingChanges) {
  const Settings before = fixture.state.current_settings();
  // One text serves the three folder fields, so the answer does not tell which of them was
  // relative.
  const std::string refused = "invalid args `settings` for command `save_settings`: folder paths must be absolute";
  EXPECT_EQ(error_of("save_settings", save_args([](ordered_json& s) { s["watched"] = {"Downloads"}; })), refused);
  EXPECT_EQ(error_of("save_settings", save_args([](ordered_json& s) { s["protectedPaths"] = {"Private"}; })), refused);
  EXPECT_EQ(error_of("save_settings", save_args([](ordered_json& s) { s["archiveDir"] = "Archive"; })), refused);
  // A single relative entry refuses the whole list: "~/Downloads" would pass by itself but is not
  // stored either.
  EXPECT_EQ(error_of("complete_onboarding", R"({"watched":["~/Downloads","Desktop"],"mode":"balanced"})"),
            "invalid args `watched` for command `complete_onboarding`: folder paths must be absolute");
  EXPECT_EQ(fixture.state.current_settings(), before);
  EXPECT_EQ(stored(), before);
  // Both commands return at the refusal, before they reach the call that starts the watcher.
  EXPECT_FALSE(fixture.state.watching());
}

// The watcher, the full pass and the status open the stored text as it is: "~" must not reach them.
TEST_F(SettingsChangeTest, AWatchedFolderTypedFromTheHomeIsStoredAbsoluteAndOrganised) {
  use_real_time();
  aged_file("Downloads/invoice-northwind.txt", testing::kInvoiceText);
  const std::string downloads = home().path("Downloads").string();
  const ordered_json answer = call("save_settings", save_args([](ordered_json& s) { s["watched"] = {"~/Downloads"}; }));
  // Braces around a single string make a JSON array with one element, which is the shape of the
  // watched list.
  EXPECT_EQ(answer["watched"], ordered_json{downloads});
  EXPECT_EQ(stored().watched, std::vector<std::string>{downloads});
  EXPECT_EQ(call("get_status")["watched"][0]["exists"], true);
  // A pass that took "~" as a folder name would not find the file, and the count would be 0.
  EXPECT_EQ(call("scan", R"({"apply":false})")["scanned"], 1);
}

// One folder written several ways is kept once, where it first stood: the status lists it once and
// a pass walks its files once.
TEST_F(SettingsChangeTest, AFolderGivenSeveralWaysIsKeptOnce) {
  use_real_time();
  aged_file("Downloads/invoice-northwind.txt", testing::kInvoiceText);
  const std::string downloads = home().path("Downloads").string();
  const std::string desktop = home().path("Desktop").string();
  std::filesystem::create_directories(desktop);
  // Six spellings of two folders. The first and the fourth are where each folder first stands,
  // which gives the expected order of Downloads, then Desktop.
  const ordered_json given = {"~/Downloads", "~/Downloads/", downloads, "~/Desktop", downloads + "/./", desktop + "/"};
  // Both argument texts are built before either command runs, so the record sent by the second
  // call is the one from before the onboarding, with only its watched list replaced.
  const struct {
    const char* command;
    std::string args;
  } cases[] = {
      {"complete_onboarding", ordered_json{{"watched", given}, {"mode", "review"}}.dump()},
      {"save_settings", save_args([&](ordered_json& s) { s["watched"] = given; })},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call(c.command, c.args)["watched"], (ordered_json{downloads, desktop})) << c.command;
    EXPECT_EQ(stored().watched, (std::vector<std::string>{downloads, desktop})) << c.command;
    EXPECT_EQ(call("get_status")["watched"].size(), 2u) << c.command;
    EXPECT_EQ(call("scan", R"({"apply":false})")["scanned"], 1) << c.command;
  }
}

TEST_F(SettingsChangeTest, AFailedStoreKeepsTheValuesInMemoryAndTellsNobody) {
  refuse_settings_writes();
  events();
  const std::string args = save_args([](ordered_json& s) { s["staleDays"] = 40; });
  EXPECT_NE(error_of("save_settings", args).find("settings are read-only"), std::string::npos);
  // The new value is put in memory before the write, and a failed write does not take it back.
  EXPECT_EQ(fixture.state.current_settings().staleDays, 40u);
  // An empty watched list passes the folder checks, so the call gets as far as storing.
  EXPECT_NE(error_of("complete_onboarding", R"({"watched":[],"mode":"review"})").find("settings are read-only"),
            std::string::npos);
  EXPECT_NE(error_of("set_paused", R"({"paused":true})").find("settings are read-only"), std::string::npos);
  EXPECT_TRUE(fixture.state.current_settings().paused);
  // The save and the onboarding both return at the failed store, ahead of the watcher and the
  // start-at-login default. The event is held back too, although the values in memory have
  // changed.
  EXPECT_FALSE(fixture.state.watching());
  EXPECT_EQ(updated_events(), 0u);
  EXPECT_EQ(fixture.autostart.enable_calls, 0);
}

TEST_F(SettingsChangeTest, CompletingOnboardingSetsTheModeAndStartsWhatFollows) {
  const struct {
    const char* mode;
    int auto_threshold;
  } cases[] = {{"review", 101}, {"balanced", 75}, {"automatic", 60}};
  int onboardings = 0;
  for (const char* folder : {"Inbox", "Desktop", "Downloads"}) std::filesystem::create_directories(home().path(folder));
  for (const auto& c : cases) {
    // One folder is given absolute and one from the home, and the watcher has to see files in
    // both.
    const std::vector<std::string> watched = {home().path("Downloads").string(), "~/Desktop"};
    const ordered_json answer = call("complete_onboarding", ordered_json{{"watched", watched}, {"mode", c.mode}}.dump());
    EXPECT_EQ(answer["mode"], c.mode);
    EXPECT_EQ(answer["autoThreshold"], c.auto_threshold);
    EXPECT_EQ(answer["onboarded"], true);
    EXPECT_EQ(stored(), fixture.state.current_settings());
    EXPECT_TRUE(watcher_sees_only({"Downloads", "Desktop"}, {"Inbox"}));
    // The expected total grows with each round, 1, 2, 3: the permission stays ungranted, so every
    // completed onboarding asks again.
    EXPECT_TRUE(permission_requested(++onboardings));
  }
  // Start at login is turned on by itself once.
  EXPECT_TRUE(fixture.autostart.enabled);
  EXPECT_EQ(fixture.autostart.enable_calls, 1);

  // No folder at all is a valid choice: there is nothing for the folder checks to refuse, and the
  // onboarding completes.
  EXPECT_EQ(call("complete_onboarding", R"({"watched":[],"mode":"review"})")["watched"], ordered_json::array());
  // The folders are judged before the mode, so the empty list leaves the unknown word as the only
  // reason to refuse.
  EXPECT_EQ(error_of("complete_onboarding", R"({"watched":[],"mode":"manual"})"),
            "invalid args `mode` for command `complete_onboarding`: unknown variant `manual`, expected one of "
            "`review`, `balanced`, `automatic`");
  // The loop ended on automatic; review comes from the call with the empty list, and the refused
  // word has not replaced it.
  EXPECT_EQ(stored().mode, Mode::Review);
}

TEST_F(SettingsChangeTest, SetPausedStoresAndTellsThePageEvenWithoutAChange) {
  events();
  EXPECT_EQ(call("set_paused", R"({"paused":true})"), nullptr);
  // set_paused stores without comparing with the held value, so repeating it succeeds again and
  // sends a second event.
  EXPECT_EQ(call("set_paused", R"({"paused":true})"), nullptr);
  EXPECT_TRUE(stored().paused);
  EXPECT_EQ(updated_events(), 2u);
  // Neither pausing call starts the watcher.
  EXPECT_FALSE(fixture.state.watching());
}

// The Home view's Resume after settings were reset at start-up: Preferences is shown at the first
// reset field and organising stays paused until they are saved, as from the tray.
TEST_F(SettingsCommandsTest, ResumingFromTheHomeViewAfterASettingsResetShowsPreferencesFirst) {
  ASSERT_TRUE(fixture.state.update_settings([](Settings& settings) { settings.paused = true; }));
  {
    // Writes the record of a reset straight into the database. The block gives the lock back
    // before the command runs.
    DbGuard db = fixture.state.lock_db();
    ASSERT_TRUE(save_setting_value(*db, "settings_reset", R"(["protectedPaths"])"));
  }
  events();
  // The answer is null whether or not organising resumed, because set_paused discards that
  // outcome. What happened shows only in the settings and in the events checked next.
  EXPECT_TRUE(call("set_paused", R"({"paused":false})").is_null());
  EXPECT_TRUE(fixture.state.current_settings().paused);
  EXPECT_NE(received_through_marker(events()).find("quorvel://preferences"), std::string::npos);
  {
    DbGuard db = fixture.state.lock_db();
    forget_reset_settings(*db);  // as saving Preferences does
  }
  // Forgetting the reset does not resume anything by itself; the same call has to be made again,
  // and this time it goes through.
  call("set_paused", R"({"paused":false})");
  EXPECT_FALSE(fixture.state.current_settings().paused);
}

}  // namespace
}  // namespace quorvel
