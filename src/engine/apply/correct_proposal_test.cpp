/*
 * Runs the correction against a real test database with one seeded proposal, then checks both the
 * returned proposal and the rows left behind. The cases cover a changed folder, a name change
 * alone and refusals, and the last test checks the reason filter by itself. The fake clock makes
 * the recorded times exact, and a counter shows whether the notification ran.
 */
#include "engine/apply/correct_proposal.h"

#include <gtest/gtest.h>

#include "app/db/database.h"
#include "app/db/query.h"
#include "engine/apply/apply_texts.h"
#include "engine/store/proposal_store.h"
#include "support/fake_clock.h"
#include "support/test_database.h"
#include "util/paths/home_folder_text.h"

namespace quorvel {
namespace {

using testing::TestDatabase;

// Member order matters: state opens the database at fixture's path and original is seeded through
// fixture, so fixture must be built first and, being destroyed last, outlives them.
class Correct : public ::testing::Test {
 protected:
  TestDatabase fixture;
  AppState state{open_database(fixture.db_path()).value(), default_settings(fixture.home().home())};
  testing::FakeClock clock{1'700'000'000};
  int notices = 0;
  Proposal original = seed();

  const Database& db() const { return fixture.db(); }
  std::string home_path(std::string_view relative) const { return fixture.home().path(relative).string(); }

  // The first reason begins with "You " and the second does not, so a changed folder must drop one
  // and keep the other. Confidence 72 makes the rise to 100 visible.
  Proposal seed() {
    Proposal p;
    p.id = "p1";
    p.src = home_path("Downloads/bill.pdf");
    p.name = "bill.pdf";
    p.dest_dir = home_path("Documents/Bills");
    p.category = "Invoice";
    p.file_kind = FileKind::Pdf;
    p.reasons = {"You filed similar files here 3 times", "Looks like an invoice"};
    p.confidence = 72;
    p.pref_key = "invoice|acme";
    EXPECT_TRUE(insert_proposal(fixture.db(), p).ok());
    return p;
  }

  Result<Proposal> run(const std::string& id, const std::string& dest, const std::optional<std::string>& name) {
    return correct(state, fixture.home().home(), id, dest, name, [this] { ++notices; }, clock);
  }

  // A failed query also yields an empty list, so the expectation inside is what keeps an error
  // from passing as "no rows".
  std::vector<std::string> texts(std::string_view sql) const {
    auto rows = query_rows<std::string>(db(), sql, [](const Statement& row) -> Result<std::string> { return row.text(0); });
    EXPECT_TRUE(rows.ok()) << rows.error().message;
    return rows.ok() ? *rows : std::vector<std::string>{};
  }
};

TEST_F(Correct, NewDestinationIsLearnt) {
  // The confirmed destination must disappear. The preference already has 2 hits for the very
  // folder chosen below, so the correction must raise it to 3 and move its time from 1 to the
  // clock's 1700000000.
  ASSERT_TRUE(db().exec("INSERT INTO confirmed_destinations VALUES ('invoice|acme', '/old/confirmed');"
                        "INSERT INTO preferences (key, dest, hits, updated_at) VALUES ('invoice|acme', '" +
                        home_path("Work/Acme") + "', 2, 1)")
                  .ok());

  // The padding and "~" check that the folder is trimmed and expanded before it is compared and
  // stored.
  auto corrected = run("p1", "  ~/Work/Acme ", " Acme bill.pdf ");

  ASSERT_TRUE(corrected.ok()) << corrected.error().message;
  // Starting from a copy of original makes the equality checks also prove that the other compared
  // fields stayed as they were.
  Proposal expected = original;
  expected.dest_dir = home_path("Work/Acme");
  expected.new_name = "Acme bill.pdf";
  expected.reasons = {"You chose this destination", "Looks like an invoice"};
  expected.confidence = 100;
  expected.user_chose = true;
  EXPECT_EQ(*corrected, expected);
  EXPECT_EQ(*get_proposal(db(), "p1"), expected);
  EXPECT_EQ(notices, 1);
  EXPECT_TRUE(texts("SELECT dest FROM confirmed_destinations").empty());
  EXPECT_EQ(texts("SELECT proposal_id || '|' || kind || '|' || key || '|' || dest || '|' || at FROM feedback ORDER BY id"),
            (std::vector<std::string>{"p1|correct_away|invoice|acme|" + original.dest_dir + "|1700000000",
                                      "p1|correct|invoice|acme|" + expected.dest_dir + "|1700000000"}));
  // Only the chosen folder gives a learning example, and it carries the file's own name, not the
  // corrected one.
  EXPECT_EQ(texts("SELECT dest || '|' || src || '|' || name FROM learning_examples"),
            std::vector<std::string>{expected.dest_dir + "|" + original.src + "|bill.pdf"});
  EXPECT_EQ(texts("SELECT hits || '|' || updated_at FROM preferences"), std::vector<std::string>{"3|1700000000"});

  // Correcting again to a third folder turns away from the second and starts a new preference.
  ASSERT_TRUE(run("p1", home_path("Work/Acme Corp"), std::nullopt).ok());
  // Ids 1 and 2 belong to the first correction, so this reads only the second one's rows.
  EXPECT_EQ(texts("SELECT kind || '|' || dest FROM feedback WHERE id > 2 ORDER BY id"),
            (std::vector<std::string>{"correct_away|" + expected.dest_dir, "correct|" + home_path("Work/Acme Corp")}));
  // "Work/Acme" sorts before "Work/Acme Corp", so the first folder keeps its 3 hits and the new
  // one starts at 1.
  EXPECT_EQ(texts("SELECT hits FROM preferences ORDER BY dest"), (std::vector<std::string>{"3", "1"}));
  EXPECT_EQ(get_proposal(db(), "p1")->value().reasons,
            (std::vector<std::string>{"You chose this destination", "Looks like an invoice"}));
}

TEST_F(Correct, SameDestinationChangesOnlyTheName) {
  struct Case {
    std::optional<std::string> sent;
    std::optional<std::string> stored;
  };
  // The cases share one proposal and their order counts: the first stores a name, and the blank
  // one after it proves that the name is cleared again. Reasons and confidence must stay as seeded
  // throughout.
  for (const Case& c : std::vector<Case>{{"Acme bill.pdf", "Acme bill.pdf"},
                                         {"   ", std::nullopt},
                                         {"bill.pdf", std::nullopt},
                                         {std::nullopt, std::nullopt}}) {
    auto corrected = run("p1", original.dest_dir, c.sent);
    ASSERT_TRUE(corrected.ok()) << corrected.error().message;
    Proposal expected = original;
    expected.new_name = c.stored;
    EXPECT_EQ(*corrected, expected);
  }
  EXPECT_TRUE(texts("SELECT kind FROM feedback").empty());
  EXPECT_TRUE(texts("SELECT dest FROM preferences").empty());
}

TEST_F(Correct, RefusalsWriteNothing) {
  // The folder is valid here, so the refusal comes from the lookup of the id.
  auto unknown = run("nope", home_path("Work"), std::nullopt);
  ASSERT_FALSE(unknown.ok());
  EXPECT_EQ(unknown.error().message, "Proposal not found");

  // A relative path, an empty one and a "~" followed by a user name all count as not absolute. The
  // new name sent along must not be stored either, which the comparison with original checks.
  for (const char* relative : {"Work/Acme", "", "~someone/Work"}) {
    auto refused = run("p1", relative, "x.pdf");
    ASSERT_FALSE(refused.ok()) << relative;
    EXPECT_EQ(refused.error().message, kFolderNotAbsolute);
  }
  EXPECT_EQ(*get_proposal(db(), "p1"), original);
  EXPECT_TRUE(texts("SELECT kind FROM feedback").empty());
  EXPECT_TRUE(texts("SELECT dest FROM preferences").empty());
  EXPECT_EQ(notices, 0);
}

TEST(DropSelfReasons, KeepsOnlyReasonsNotInTheUsersVoice) {
  // The prefix test is case-sensitive and needs the space, so "Your rule", "You" and "you filed"
  // all stay, in their original order.
  EXPECT_EQ(drop_self_reasons({"You chose this destination", "Looks like an invoice", "Your rule", "You", "you filed"}),
            (std::vector<std::string>{"Looks like an invoice", "Your rule", "You", "you filed"}));
}

}  // namespace
}  // namespace quorvel
