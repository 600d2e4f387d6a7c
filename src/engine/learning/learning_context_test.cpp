/*
 * Runs the full context build against a test database and a test home folder, and checks how rows
 * and folders are merged, filtered and ordered. Tests write rows with sql(), call build() and
 * inspect the returned context.
 */
#include "engine/learning/learning_context.h"

#include <gtest/gtest.h>

#include "support/engine/ledger_rows.h"
#include "support/fake_clock.h"
#include "support/test_database.h"

namespace quorvel {
namespace {

class LearningContextTest : public ::testing::Test {
 protected:
  void sql(const std::string& statements) { ASSERT_TRUE(fixture.db().exec(statements)) << statements; }
  LearningContext build(bool use_ai = true) {
    Settings settings = default_settings(fixture.home().home());
    settings.useAi = use_ai;
    // With no cache passed, the known folders are read from the test home on each build, so
    // folders must be created before build() is called.
    auto context = build_learning_context(fixture.db(), settings, fixture.home().home(), clock, nullptr);
    EXPECT_TRUE(context.ok()) << context.error().message;
    return std::move(context).value();
  }
  testing::TestDatabase fixture;
  testing::FakeClock clock;
};

TEST_F(LearningContextTest, LearnedDestinationsAndConfirmations) {
  sql(R"SQL(
    INSERT INTO preferences (key, dest, hits, updated_at) VALUES
      ('invoice|acme', '/a', 5, 10), ('invoice|acme', '/b', 2, 20),
      ('photo|', '/old', 3, 10), ('photo|', '/new', 3, 30);
    INSERT INTO confirmed_destinations VALUES ('invoice|acme', '/c'), ('payslip|', '/pay');
  )SQL");
  const auto context = build();
  using L = std::vector<DestinationHits>;
  // The confirmed destination replaces both preferences, with 5 and 2 hits, by a single entry of
  // 3.
  EXPECT_EQ(context.learned.at("invoice|acme"), (L{{"/c", 3}}));
  EXPECT_EQ(context.learned.at("payslip|"), (L{{"/pay", 3}}));
  // Hits are equal, so the later updated_at, 30 against 10, puts "/new" first.
  EXPECT_EQ(context.learned.at("photo|"), (L{{"/new", 3}, {"/old", 3}}));
}

TEST_F(LearningContextTest, FeedbackCountsRespectCheckpoints) {
  sql(R"SQL(
    INSERT INTO feedback (id, kind, key, dest, at) VALUES
      (1, 'approve', 'k', '/d', 1), (2, 'approve', 'k', '/d', 1),
      (3, 'reject', 'k', '/d', 1), (4, 'undo_one', 'k', '/d', 1), (5, 'correct_away', 'k', '/d', 1),
      (6, 'reject', 'k', '/e', 1), (7, 'undo', 'k', '/e', 1);
    INSERT INTO learning_checkpoints VALUES ('k', '/d', 3);
  )SQL");
  const auto context = build();
  EXPECT_EQ(context.approvals.at({"k", "/d"}), 2);
  EXPECT_EQ(context.turn_downs.at({"k", "/d"}), 2);  // 3 is at the checkpoint, not after it
  // Of the two rows for "/e", the plain 'undo' isn't a counted kind; the pair has no checkpoint,
  // so the 'reject' counts.
  EXPECT_EQ(context.turn_downs.at({"k", "/e"}), 1);
}

TEST_F(LearningContextTest, CompaniesFoldersAndHints) {
  const auto home = fixture.home().home();
  std::filesystem::create_directories(home / "Clients/North Star");
  std::filesystem::create_directories(home / "Clients/Zentrova Labs");
  std::filesystem::create_directories(home / "Clients/Bluebird");
  sql("INSERT INTO companies (name, path, created_at, aliases) VALUES "
      "(' North-Star ', '/c/northstar', 1, 'NS\nNorth Star Group\n  \nx'), "
      "('Ann Lee', '/x/PEOPLE/Ann Lee', 1, NULL), ('Zentrova', '/c/zentrova', 1, NULL);"
      "INSERT INTO ai_hints VALUES ('/f1', 1, 'Documents/Taxes', 'tax form', 2, 1), ('/f2', 1, '', '', 0, 1);"
      "INSERT INTO files (path, name, ext, kind, category, vendor, size, modified, seen_at) VALUES "
      "('/i.pdf', 'i.pdf', 'pdf', 'pdf', 'Invoice', 'Acme', 1, 1, 1), ('/j.pdf', 'j.pdf', 'pdf', 'pdf', 'Invoice', NULL, 1, 1, 1);");
  testing::ledger_action(fixture.db(), NewAction{"s", std::nullopt, ActionKind::move_folder, "/from", "/kept", "Code project", 1},
                         1);
  const auto context = build();

  std::vector<std::string> keys;
  // Each entry is written as its key, plus "*" for a folder found on disk and "!" for a person.
  for (const auto& c : context.companies) keys.push_back(c.key + (c.listed ? "" : "*") + (c.person ? "!" : ""));
  // North Star on disk is the table's North-Star; Zentrova Labs has an extra word, so it stays.
  EXPECT_EQ(keys, (std::vector<std::string>{"zentrovalabs*", "northstar", "zentrova", "bluebird*", "annlee!"}));
  EXPECT_EQ(context.companies[1].name, "North-Star");
  // Of the four alias lines, the blank one is dropped by the query and "x" by the two-byte
  // minimum.
  EXPECT_EQ(context.companies[1].aliases, (std::vector<std::string>{"ns", "northstargroup"}));

  // Stops here if the list is short, since an index below counts back from the end.
  ASSERT_GE(context.folders_kept_whole.size(), 4u);
  EXPECT_EQ(context.folders_kept_whole.front(), "/kept");
  EXPECT_EQ(context.folders_kept_whole.back(), (home / "Documents/Backups").string());
  EXPECT_EQ(context.folders_kept_whole[context.folders_kept_whole.size() - 2], (home / "Documents/Websites").string());

  // Both files are in the category, but the one with a NULL vendor is missing from the pair's
  // list.
  EXPECT_EQ(context.files_by_category.at("invoice").size(), 2u);
  EXPECT_EQ(context.files_by_category_vendor.at({"invoice", "acme"}), std::vector<std::string>{"/i.pdf"});

  // "/f2" has an empty folder and is filtered out by the query.
  ASSERT_EQ(context.ai_hints.size(), 1u);
  EXPECT_TRUE(context.ai_hints.at("/f1").high);
  // The same rows give no hints once AI is off.
  EXPECT_TRUE(build(false).ai_hints.empty());
}

}  // namespace
}  // namespace quorvel
