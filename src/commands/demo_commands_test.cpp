/*
 * Runs the demo's reset, apply and undo through the bridge and checks the sandbox state each one
 * answers. The user's database, settings and Downloads are captured before and compared after, to
 * show that the demo leaves them alone. Sessions are read from the demo's own database file, since
 * the answers do not carry them.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/db/database.h"
#include "commands/commands_test_fixture.h"
#include "engine/ledger/history.h"

namespace quorvel::testing {
namespace {

using nlohmann::ordered_json;
namespace fs = std::filesystem;

class DemoCommandsTest : public CommandsTest {
 protected:
  // Keeps the order of the answer without sorting, so that the tests can check the order itself.
  std::vector<std::string> rels(const ordered_json& state) {
    std::vector<std::string> out;
    for (const auto& file : state["files"]) out.push_back(file["rel"].get<std::string>());
    return out;
  }
  // The demo database's session labels, newest first.
  std::vector<std::string> demo_sessions() {
    auto db = open_database(home().data_dir() / "demo.db");
    EXPECT_TRUE(db);
    auto sessions = query_session_summaries(*db, 100);
    EXPECT_TRUE(sessions);
    std::vector<std::string> labels;
    for (const auto& session : *sessions) labels.push_back(session.label);
    return labels;
  }
  // The bytes of the user's database files, the user's settings and their Downloads folder.
  std::vector<std::string> user_snapshot() {
    // The write-ahead log is compared too, because SQLite can hold committed changes there before
    // they reach the main file.
    std::vector<std::string> out;
    for (const char* name : {"quorvel.db", "quorvel.db-wal"}) out.push_back(read_text_file(home().data_dir() / name));
    out.push_back(settings_to_json(fixture.state.current_settings()).dump());
    for (const auto& entry : fs::recursive_directory_iterator(home().path("Downloads"))) {
      out.push_back(entry.path().string() + "=" + read_text_file(entry.path()));
    }
    return out;
  }
};

TEST_F(DemoCommandsTest, ResetApplyUndoWorkOnlyInTheSandbox) {
  use_real_time();
  aged_file("Downloads/invoice.txt", kInvoiceText);
  ASSERT_TRUE(fixture.state.update_settings([&](Settings& settings) {
    settings.mode = Mode::Review;  // the sandbox still plans and moves everything
    settings.paused = true;
    settings.watched = {home().path("Downloads").string()};
  }));
  // Taken after the test's own settings and invoice are in place, so that any later difference
  // comes from the demo commands.
  const auto before = user_snapshot();
  events();

  const ordered_json reset = call("demo_reset");
  EXPECT_EQ(reset["root"], (home().data_dir() / "demo-sandbox").string());
  const auto after_reset = rels(reset);
  ASSERT_EQ(after_reset.size(), 33u);
  EXPECT_TRUE(std::ranges::is_sorted(after_reset));
  EXPECT_EQ(after_reset.front(), "Desktop/My Project/todo.md");
  // Paths are ordered by their bytes: "." is 0x2E and "/" is 0x2F, so the zip comes before the
  // contents of the folder with the same stem.
  EXPECT_LT(std::ranges::find(after_reset, "Downloads/project-assets.zip"),
            std::ranges::find(after_reset, "Downloads/project-assets/brand.pdf"));
  EXPECT_TRUE(reset["files"][0]["size"].is_number_unsigned());
  EXPECT_EQ(reset["moved"], 0);
  EXPECT_TRUE(reset["moved"].is_number_integer());
  EXPECT_FALSE(reset["proposals"].empty());
  for (const auto& key : {"root", "files", "proposals", "moved"}) EXPECT_TRUE(reset.contains(key)) << key;

  const ordered_json applied = call("demo_apply");
  EXPECT_GT(applied["moved"].get<int64_t>(), 0);
  EXPECT_EQ(demo_sessions(), std::vector<std::string>{"Demo tidy-up"});
  // A second apply finds nothing left to move: it answers the same state and records no further
  // session.
  EXPECT_EQ(call("demo_apply"), applied);
  EXPECT_EQ(demo_sessions().size(), 1u);

  const ordered_json undone = call("demo_undo");
  // Undo must bring back every path of the fresh sandbox, drop the moved count to 0 and offer
  // proposals again.
  EXPECT_EQ(rels(undone), after_reset);
  EXPECT_EQ(undone["moved"], 0);
  EXPECT_FALSE(undone["proposals"].empty());

  EXPECT_EQ(updated_events(), 0u);
  EXPECT_EQ(user_snapshot(), before);
}

// Without an apply there is no session to reverse. Whole file records are compared here, sizes
// included, and the demo's history must stay empty.
TEST_F(DemoCommandsTest, UndoOnAFreshSandboxOnlyPlansAgain) {
  use_real_time();
  const ordered_json reset = call("demo_reset");
  const ordered_json undone = call("demo_undo");
  EXPECT_EQ(undone["moved"], 0);
  EXPECT_EQ(undone["files"], reset["files"]);
  EXPECT_TRUE(demo_sessions().empty());
}

}  // namespace
}  // namespace quorvel::testing
