#include "engine/plan/asking_reason.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <utime.h>

#include <cstdlib>
#include <functional>

#include "engine/run/organize_run.h"
#include "support/fake_clock.h"
#include "support/engine/relied_on_items.h"
#include "support/image_bytes.h"
#include "support/open_file_holder.h"
#include "support/test_database.h"

namespace quorvel {
namespace {

// Real time: files carry their real birth times, which arrival times must not fall behind.
const int64_t kNow = Clock::system().now_unix() + 10;
constexpr int64_t kMonth = 30 * 86400;

const std::string kPrivateKey =
    "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAABG5vbmUAAAAEbm9uZQAAAAAAAAABAAAAMwAAAAtzc2gtZW\n"
    "-----END OPENSSH PRIVATE KEY-----\n";
const std::string kInvoice =
    "Northwind Traders Ltd\nINVOICE\nInvoice number: INV-2024-0042\nInvoice date: 12 March 2024\n"
    "Bill To:\nJane Doe\n12 Elm Street\nDescription: Consulting services\nSubtotal: 400.00\nVAT: 80.00\n"
    "Total due: EUR 480.00\nPayment due within 30 days.\n";

// One home in automatic mode with the lowest thresholds: whatever a planner is unsure of would
// move by itself, unless its reason promised to ask (or, for code projects, the preferences did).
class AskingPlanTest {
 public:
  AskingPlanTest() : clock_(kNow) {
    settings.onboarded = true;
    settings.mode = Mode::Automatic;
    settings.autoThreshold = 0;
    settings.reviewThreshold = 0;
  }
  std::filesystem::path write(const std::string& relative, const std::string& content) const {
    return fixture.home().write(relative, content);
  }
  std::filesystem::path path(const std::string& relative) const { return fixture.home().path(relative); }
  void sql(const std::string& statement) { ASSERT_TRUE(fixture.db().exec(statement)) << statement; }
  void shell(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }
  // Everything in the watched folders last changed a month ago, so nothing counts as in use.
  void age_watched_files() {
    for (const char* folder : {"Downloads", "Desktop"}) {
      std::error_code error;
      for (auto it = std::filesystem::recursive_directory_iterator(path(folder), error);
           it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        struct utimbuf times {static_cast<time_t>(kNow - kMonth), static_cast<time_t>(kNow - kMonth)};
        ::utime(it->path().c_str(), &times);
      }
    }
  }
  RunSummary run(bool may_apply) {
    age_watched_files();
    OrganizeRunOptions options{clock_};
    options.may_apply = may_apply;
    auto summary = run_organize_pass(fixture.db(), settings, fixture.home().home(), options);
    EXPECT_TRUE(summary.ok()) << summary.error().message;
    return summary.ok() ? *summary : RunSummary{};
  }
  // The destination and key of the item's pending proposal.
  std::pair<std::string, std::string> planned(const std::filesystem::path& item) {
    std::pair<std::string, std::string> found;
    EXPECT_TRUE(fixture.db().for_each_row("SELECT dest_dir, pref_key FROM proposals WHERE src = '" + item.string() +
                                              "' AND status = 'pending'",
                                          [&](const Statement& s) { found = {s.text(0), s.text(1)}; }));
    return found;
  }
  std::vector<std::string> pending_reasons(const std::filesystem::path& item) {
    return fixture.texts("SELECT reasons FROM proposals WHERE status = 'pending' AND src = '" + item.string() + "'");
  }

  testing::TestDatabase fixture;
  Settings settings = default_settings(fixture.home().home());

 private:
  testing::FakeClock clock_;
};

struct AskingCase {
  const char* name;
  // Makes the item and what names it; answers the item.
  std::function<std::filesystem::path(AskingPlanTest&)> setup;
  std::string reason;
};

std::filesystem::path git_repository_with_changes(AskingPlanTest& t, const std::string& relative) {
  const auto repo = t.path(relative);
  t.write(relative + "/package.json", R"({"name":"webtool","dependencies":{"express":"4"}})");
  t.shell("git -c init.defaultBranch=main init -q '" + repo.string() + "'");
  t.write(relative + "/server.js", "console.log('not committed yet');\n");
  return repo;
}

std::filesystem::path pictures_folder(AskingPlanTest& t, const std::string& relative) {
  for (int i = 0; i < 3; ++i) t.write(relative + "/IMG_" + std::to_string(i) + ".png", testing::png_bytes(64 + i, 48));
  return t.path(relative);
}

// An invoice planned once without moving, then planned again after the given learning.
std::filesystem::path invoice_after(AskingPlanTest& t, const std::function<void(const std::string&, const std::string&)>& learn) {
  const auto invoice = t.write("Downloads/invoice-northwind.txt", kInvoice);
  t.run(false);
  const auto [dest, key] = t.planned(invoice);
  EXPECT_FALSE(dest.empty());
  learn(dest, key);
  return invoice;
}

TEST(AskingReasons, EveryPlanThatPromisesToAskWaitsInReviewWithItsReason) {
  const std::vector<AskingCase> cases = {
      {"keys folder named by the SSH config",
       [](AskingPlanTest& t) {
         t.write("Downloads/deploy-keys/id_deploy", kPrivateKey);
         t.write(".ssh/config", "Host deploy\n  IdentityFile ~/Downloads/deploy-keys/id_deploy\n");
         return t.path("Downloads/deploy-keys");
       },
       "Your SSH config points to keys in here — moving them would break logins, so asking first"},
      {"keys folder used in the Terminal",
       [](AskingPlanTest& t) {
         t.write("Downloads/vpn keys/office.ovpn", "client\nremote vpn.example.org 1194\n");
         t.write(".bash_history", "openvpn --config ~/Downloads/vpn keys/office.ovpn\n");
         return t.path("Downloads/vpn keys");
       },
       "You've used keys from this folder in the Terminal — moving it would break those commands, so asking first"},
      {"code project with uncommitted changes",
       [](AskingPlanTest& t) { return git_repository_with_changes(t, "Downloads/webtool"); },
       "Has uncommitted git changes — asking before moving it"},
      {"code project used in the Terminal",
       [](AskingPlanTest& t) {
         t.write("Downloads/myproj/go.mod", "module example.org/myproj\n");
         t.write(".zsh_history", ": 1700000000:0;cd ~/Downloads/myproj && go build\n");
         return t.path("Downloads/myproj");
       },
       "You've worked in it from the Terminal at this location — asking before moving it"},
      {"code project without a folder for its stack",
       [](AskingPlanTest& t) {
         t.write("Downloads/rusty/Cargo.toml", "[package]\nname = \"rusty\"\n");
         return t.path("Downloads/rusty");
       },
       "No folder for this stack in your workspace yet — asking first"},
      {"code project with a folder for its stack",
       [](AskingPlanTest& t) {
         t.write("Projects/react/README.md", "My React work\n");
         t.write("Downloads/site/package.json", R"({"dependencies":{"react":"18"}})");
         return t.path("Downloads/site");
       },
       "Your React projects live in “react”"},
      {"folder on the Desktop", [](AskingPlanTest& t) { return pictures_folder(t, "Desktop/Holiday Pics"); },
       "On your Desktop — asking first"},
      {"folder on the Desktop whose kind the user handles always",
       [](AskingPlanTest& t) {
         t.sql("INSERT INTO habits (key, created_at) VALUES ('folder|image', 1)");
         return pictures_folder(t, "Desktop/Beach Pics");
       },
       "On your Desktop — asking first"},
      {"folder of mixed contents",
       [](AskingPlanTest& t) {
         t.write("Downloads/Bits and pieces/notes.txt", "Some notes about nothing in particular.\n");
         t.write("Downloads/Bits and pieces/cover.png", testing::png_bytes(40, 40));
         t.write("Downloads/Bits and pieces/fonts.zip", "PK\x05\x06" + std::string(18, '\0'));
         t.write("Downloads/Bits and pieces/song.mp3", "ID3" + std::string(200, 'a'));
         return t.path("Downloads/Bits and pieces");
       },
       "Mixed contents — asking where it should go"},
      {"a different version of the folder already there",
       [](AskingPlanTest& t) {
         t.write("Pictures/Trip photos/IMG_9.png", testing::png_bytes(90, 90));
         return pictures_folder(t, "Downloads/Trip photos");
       },
       "A different version of “Trip photos” is already there — asking before adding a second copy"},
      {"key named by the SSH config",
       [](AskingPlanTest& t) {
         t.write(".ssh/config", "Host server\n  IdentityFile ~/Downloads/id_server\n");
         return t.write("Downloads/id_server", kPrivateKey);
       },
       "Your SSH config points to this key — moving it would break logins, so asking first"},
      {"key used from the Terminal",
       [](AskingPlanTest& t) {
         t.write(".bash_history", "ssh -i ~/Downloads/deploy_key root@example.org\n");
         return t.write("Downloads/deploy_key", kPrivateKey);
       },
       "You've used this from the Terminal at this location — asking before moving it"},
      {"destination turned down twice",
       [](AskingPlanTest& t) {
         return invoice_after(t, [&](const std::string& dest, const std::string& key) {
           for (int i = 0; i < 2; ++i) {
             t.sql("INSERT INTO feedback (proposal_id, kind, key, dest, at) VALUES ('p', 'reject', '" + key + "', '" +
                   dest + "', 1)");
           }
         });
       },
       "You turned down this destination 2 times — asking instead"},
      {"a folder the user chose once for a similar file",
       [](AskingPlanTest& t) {
         return invoice_after(t, [&](const std::string&, const std::string& key) {
           t.sql("INSERT INTO preferences (key, dest, hits, updated_at) VALUES ('" + key + "', '~/Documents/Clients', 1, 1)");
         });
       },
       "You chose this folder for a similar file — approve a destination rule to automate future matches"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    AskingPlanTest t;
    const std::filesystem::path item = test.setup(t);
    const RunSummary summary = t.run(true);
    EXPECT_EQ(summary.autoApplied, 0u);
    EXPECT_TRUE(std::filesystem::exists(item));
    const auto reasons = t.pending_reasons(item);
    EXPECT_EQ(reasons.size(), 1u);
    if (!reasons.empty()) EXPECT_NE(reasons.front().find(test.reason), std::string::npos) << reasons.front();
  }
}

// At both thresholds 0 in automatic mode nothing another program, a login or the user's set-up
// relies on moves: each waits with its reason.
TEST(AskingReasons, WhatOthersRelyOnWaitsInAutomaticMode) {
  AskingPlanTest t;
  t.settings.watched = {t.path("Downloads").string()};
  const auto items = testing::write_relied_on_items(t.fixture.home().home());
  const RunSummary summary = t.run(true);
  EXPECT_EQ(summary.autoApplied, 0u);
  testing::expect_each_waits(t.fixture.db(), items);
}

// Planned while nothing may move, what a program uses or relies on already says so in Review: the
// relied-on table (editors' lock files among it), a document a program reads, one it writes, one
// it keeps only mapped, a folder with a file mapped three levels down and one a program works in.
TEST(AskingReasons, WhatOthersUseOrRelyOnWaitsWithItsReasonWhenNothingMoves) {
  AskingPlanTest t;
  t.settings.watched = {t.path("Downloads").string()};
  auto items = testing::write_relied_on_items(t.fixture.home().home());
  const std::filesystem::path read = t.write("Downloads/talk notes.txt", "Slides for the spring catalogue talk.\n");
  const std::filesystem::path written = t.write("Downloads/dictation.txt", "Dictated notes, still being taken.\n");
  const std::filesystem::path mapped = t.write("Downloads/atlas notes.txt", "Maps of the spring catalogue routes.\n");
  const std::filesystem::path deep = t.write("Downloads/Survey/2026/raw/points.txt", "Survey points of the garden.\n");
  for (const char* name : {"Survey/summary.txt", "Survey/2026/plan.txt"}) {
    t.write(std::string("Downloads/") + name, "Notes from the planning meeting about the garden survey.\n");
  }
  using Keep = testing::OpenFileHolder::Keep;
  testing::OpenFileHolder reader(read, O_RDONLY);
  testing::OpenFileHolder writer(written, O_WRONLY | O_APPEND);
  testing::OpenFileHolder viewer(mapped, O_RDONLY, Keep::mapping);
  testing::OpenFileHolder logger(deep, O_RDWR, Keep::mapping);
  t.write("Downloads/Field Work/notes.txt", "Notes from the field day about the garden survey.\n");
  t.write("Downloads/Field Work/day 2/raw/points.txt", "Survey points of the garden.\n");
  testing::OpenFileHolder shell(t.path("Downloads/Field Work/day 2/raw"), O_RDONLY, Keep::working_folder);
  const std::filesystem::path script = t.write("Downloads/Night Jobs/export.py", "import time\ntime.sleep(600)\n");
  t.write("Downloads/Night Jobs/summary.txt", "Notes from the planning meeting about the nightly export.\n");
  testing::OpenFileHolder runner(script, O_RDONLY, Keep::argument);
  for (const auto* program : {&reader, &writer, &viewer, &logger, &shell, &runner}) ASSERT_TRUE(program->opened());
  items.push_back({"a document a program reads", read, AskingReason::open_in_program, ""});
  items.push_back({"a document a program writes", written, AskingReason::open_for_writing, ""});
  items.push_back({"a document a program keeps mapped", mapped, AskingReason::open_in_program, ""});
  items.push_back({"a folder with a file mapped deep inside", t.path("Downloads/Survey"), AskingReason::open_for_writing, ""});
  items.push_back({"a folder a program works in deep inside", t.path("Downloads/Field Work"), AskingReason::open_in_program, ""});
  items.push_back({"a folder holding a script a running program names", t.path("Downloads/Night Jobs"),
                   AskingReason::open_in_program, ""});
  t.run(false);
  testing::expect_each_waits(t.fixture.db(), items);
}

}  // namespace
}  // namespace quorvel
