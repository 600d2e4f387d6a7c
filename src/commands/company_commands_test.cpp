/*
 * Exercises the company commands through the HTTP bridge and then looks at the database rows they
 * leave. Rows that need a particular source or kind are inserted directly, while folders are
 * created on disk separately, so a test can have either without the other. Update events are
 * checked on a stream that must be open before the calls it watches.
 */
#include <gtest/gtest.h>

#include "commands/commands_test_fixture.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

class CompanyCommands : public testing::CommandsTest {
 protected:
  // A null `auto_flag` or `kind` is stored as SQL NULL. The folder is written into the row but not
  // created, so a row made here reads as not existing until the test makes its directory.
  void add_row(const std::string& name, const char* auto_flag, const char* kind, const std::string& folder) {
    ASSERT_TRUE(fixture.database.db()
                    .execute("INSERT INTO companies (name, path, created_at, auto, kind) VALUES (?1, ?2, 1, ?3, ?4)",
                             name, home().path(folder).string(), auto_flag ? std::optional<std::string>(auto_flag) : std::nullopt,
                             kind ? std::optional<std::string>(kind) : std::nullopt)
                    .ok());
  }
  std::vector<std::string> rows(const std::string& sql) const { return fixture.database.texts(sql); }
  std::string args(const ordered_json& json) const { return json.dump(); }
};

// Rows of the table come first, then work folders on disk without a row; both groups are set up
// out of order.
TEST_F(CompanyCommands, ListsCompaniesBeforeFoldersByFullLowerCase) {
  EXPECT_EQ(call("companies"), ordered_json::array());
  add_row("beta", nullptr, nullptr, "Documents/Clients/beta");
  add_row("alpha studio", "1", nullptr, "Documents/Clients/alpha studio");
  add_row("jade", "1", "Bank", "Documents/People/jade");
  add_row("İnci", nullptr, nullptr, "Documents/Clients/İnci");
  fs::create_directories(home().path("Documents/Clients/Alpha"));
  fs::create_directories(home().path("Documents/Clients/beta"));

  const ordered_json list = call("companies");
  std::vector<std::string> names;
  for (const auto& entry : list) names.push_back(entry["name"]);
  // "İnci" lower-cases to "i̇nci", which sorts before "jade" (its capital would sort after).
  EXPECT_EQ(names, (std::vector<std::string>{"alpha studio", "beta", "İnci", "jade", "Alpha"}));
  // "alpha studio" has the auto flag but no kind, which reads as "auto:company"; its directory was
  // never made, so `exists` is false.
  EXPECT_EQ(list[0].dump(), R"({"name":"alpha studio","path":")" + home().path("Documents/Clients/alpha studio").string() +
                                R"(","source":"auto:company","exists":false,"person":false,"business":false,"businessSet":null})");
  // "beta" has both a row and a directory: it is listed once, as the user's, and not again as a
  // folder.
  EXPECT_EQ(list[1]["source"], "user");
  EXPECT_EQ(list[1]["exists"], true);
  EXPECT_EQ(list[3]["source"], "auto:Bank");
  EXPECT_EQ(list[3]["person"], true);
  // "Alpha" has a directory and no row, so it closes the list although its name would sort first.
  EXPECT_EQ(list[4]["source"], "folder");
}

TEST_F(CompanyCommands, AddsWithTheDefaultFolderWhenThePathIsOutsideOrAFile) {
  testing::EventReader events(client.port(), commands.key());
  // Two levels above the home: a real directory, but outside the place where company files may go.
  const std::string escape = (home().home() / "../..").string();
  const ordered_json added = call("add_company", args({{"name", "  Asha Rao "}, {"person", true}, {"path", escape}}));
  EXPECT_TRUE(added.contains("autoApplied"));
  EXPECT_TRUE(events.wait_for("quorvel://updated"));
  // Inside the home but a file, so it cannot serve as the folder either.
  const fs::path file = home().write("Documents/notes.txt", "x");
  call("add_company", args({{"name", "Lakeview Ltd"}, {"path", file.string()}}));
  // A relative path is not resolved against the home; if it were, the row would hold
  // home/Documents.
  call("add_company", args({{"name", "Relative Co"}, {"path", "Documents"}}));
  // The person falls back to Documents/People and the companies to Documents, under the trimmed
  // name.
  EXPECT_EQ(rows("SELECT name || '|' || path FROM companies ORDER BY name"),
            (std::vector<std::string>{"Asha Rao|" + home().path("Documents/People/Asha Rao").string(),
                                      "Lakeview Ltd|" + home().path("Documents/Lakeview Ltd").string(),
                                      "Relative Co|" + home().path("Documents/Relative Co").string()}));
  EXPECT_EQ(client.invoke("add_company", R"({"name":"A.B."})").body, "That name is too short to match safely");
}

TEST_F(CompanyCommands, EditsNamesAliasesAndMarks) {
  add_row("Lakeview", nullptr, nullptr, "Documents/Clients/Lakeview");
  // The company is found despite the capitals. " lv " has the same key as "LV", and "Lakeview" is
  // the company's own name, so one alias of three remains.
  EXPECT_EQ(call("set_company_aliases", args({{"name", "LAKEVIEW"}, {"aliases", {"LV", " lv ", "Lakeview"}}})),
            ordered_json::array({"LV"}));
  EXPECT_EQ(client.invoke("set_company_aliases", args({{"name", "Lakeview"}, {"aliases", {"LV", "X"}}})).body,
            "“X” is too short — use at least 2 letters.");
  EXPECT_EQ(client.invoke("set_company_aliases", args({{"name", "Nobody"}, {"aliases", ordered_json::array()}})).body,
            "Unknown name");
  // The refused list also held a valid "LV", but the check runs before the write, so the value
  // here is from the first call.
  EXPECT_EQ(rows("SELECT aliases FROM companies"), std::vector<std::string>{"LV"});

  EXPECT_EQ(call("set_business", args({{"name", "Lakeview"}, {"own", true}})), nullptr);
  EXPECT_EQ(call("set_business", args({{"name", "Lakeview"}, {"own", false}})), nullptr);
  // The second mark replaced the first: one row, now 0, rather than a row for each call.
  EXPECT_EQ(rows("SELECT key || '|' || own FROM businesses"), std::vector<std::string>{"lakeview|0"});
  EXPECT_EQ(call("companies")[0]["businessSet"], false);

  EXPECT_EQ(call("remove_company", args({{"name", "Lakeview"}})), nullptr);
  EXPECT_EQ(call("dismiss_company", args({{"name", "Lakeview-Ltd"}})), nullptr);
  EXPECT_EQ(call("dismiss_company", args({{"name", "LAKEVIEW LTD"}})), nullptr);
  // Removing Lakeview also dismissed its key. "Lakeview-Ltd" and "LAKEVIEW LTD" share the key
  // "lakeviewltd", so the repeated dismissal adds no row and is no error.
  EXPECT_EQ(rows("SELECT key FROM company_dismissed ORDER BY key"), (std::vector<std::string>{"lakeview", "lakeviewltd"}));
  EXPECT_TRUE(rows("SELECT name FROM companies").empty());
}

// The list keeps what it inferred between calls: every change of a mark is seen by the next call,
// whether the program wrote it or another connection did.
TEST_F(CompanyCommands, TheOwnBusinessFollowsEveryMark) {
  add_row("Lakeview", nullptr, nullptr, "Documents/Clients/Lakeview");
  const auto business = [&] { return call("companies")[0]["business"]; };
  EXPECT_EQ(business(), false);
  call("set_business", args({{"name", "Lakeview"}, {"own", true}}));
  EXPECT_EQ(business(), true);
  call("set_business", args({{"name", "Lakeview"}, {"own", false}}));
  EXPECT_EQ(business(), false);
  // Goes around the commands, so the listing has to notice a change that no command told it about.
  // The row exists from the calls above, so the update has something to change.
  ASSERT_TRUE(fixture.database.db().exec("UPDATE businesses SET own = 1").ok());
  EXPECT_EQ(business(), true);
}

TEST_F(CompanyCommands, ListingsAndDismissalsSendNoEvent) {
  testing::EventReader events(client.port(), commands.key());
  call("companies");
  call("company_suggestions");
  call("dismiss_company", args({{"name", "Northwind"}}));
  // Sent last and known to emit, so once its event arrives, an event from the earlier calls would
  // already be in the stream.
  call("set_business", args({{"name", "Northwind"}, {"own", nullptr}}));  // the marker event
  ASSERT_TRUE(events.wait_for("quorvel://updated"));
  const std::string received = events.received();
  // First and last occurrence coincide when there is exactly one event.
  EXPECT_EQ(received.find("quorvel://updated"), received.rfind("quorvel://updated"));
}

}  // namespace
}  // namespace quorvel
