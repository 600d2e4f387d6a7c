/*
 * Exercises entity_details from request to JSON reply, over files written below home() and rows
 * put straight into the database. The fixture stores one company whose path is the shared folder;
 * a test then adds the files, links or deadlines it needs and calls the command last, since the
 * reply describes what exists at that moment. Expected values cover grouping, date limits,
 * ordering, the cap on recent files and the exact key order.
 */
#include <chrono>

#include <gtest/gtest.h>

#include "commands/commands_test_fixture.h"
#include "lifeadmin/iso_date.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

class EntityDetailsCommand : public testing::CommandsTest {
 protected:
  void SetUp() override {
    // Only the row is stored and the folder itself is not created, which
    // MissingFolderStillListsItsAliases relies on.
    ASSERT_TRUE(fixture.database.db()
                    .execute("INSERT INTO companies (name, path, created_at) VALUES ('Lakeview Ltd', ?1, 1)", folder.string())
                    .ok());
  }
  // Initialised after the base class, so home() is ready, and before SetUp, which binds it as the
  // company's path.
  const fs::path folder = home().path("Documents/Clients/Lakeview Ltd");
};

TEST_F(EntityDetailsCommand, GroupsFilesByTopLevelSubfolder) {
  use_real_time();  // the warranty row is dated from SQLite's own today
  home().write("Documents/Clients/Lakeview Ltd/a.pdf", "aa");
  home().write("Documents/Clients/Lakeview Ltd/Invoices/2026/b.pdf", "bbb");
  home().write("Documents/Clients/Lakeview Ltd/Invoices/c.pdf", "c");
  home().write("Documents/Clients/Lakeview Ltd/.DS_Store", "hidden");
  home().write("Documents/Clients/Lakeview Ltd/.git/config", "hidden");
  // The link leads to an ancestor of the folder, so a walk that entered it would come back to
  // itself.
  fs::create_directory_symlink(home().path("Documents"), folder / "Invoices/link");
  ASSERT_TRUE(fixture.database.db()
                  .execute("INSERT INTO deadlines (path, kind, date, what, created) VALUES (?1, 'warranty', "
                           "date('now', '+30 day'), 'Laptop warranty', 1)",
                           (folder / "a.pdf").string())
                  .ok());
  ASSERT_TRUE(fixture.database.db().execute("UPDATE companies SET aliases = 'LV'").ok());

  // The lower-case name still finds "Lakeview Ltd", because the lookup goes by match key; the
  // reply carries the stored spelling.
  const ordered_json details = call("entity_details", R"({"name":"lakeview ltd"})");
  EXPECT_EQ(details["name"], "Lakeview Ltd");
  EXPECT_EQ(details["exists"], true);
  EXPECT_EQ(details["total"], 4);  // the link is one file, never entered
  // Invoices counts b.pdf from its 2026 subfolder, c.pdf and the link, which makes 3; a.pdf lies
  // directly in the folder.
  EXPECT_EQ(details["groups"].dump(), R"([["Invoices",3],["Other files",1]])");
  EXPECT_EQ(details["recent"].size(), 4u);
  ASSERT_EQ(details["dates"].size(), 1u);
  EXPECT_EQ(details["dates"][0].size(), 15u);
  EXPECT_EQ(details["dates"][0]["party"], nullptr);
  EXPECT_EQ(details["aliases"], ordered_json::array({"LV"}));
  // ordered_json iterates in insertion order, so this comparison fixes the order of the keys as
  // well as their names.
  std::vector<std::string> keys;
  for (const auto& [key, value] : details.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"name", "path", "person", "exists", "total", "totalBytes", "groups", "recent",
                                            "dates", "aliases"}));

  EXPECT_EQ(client.invoke("entity_details", R"({"name":"Nobody"})").body, "Unknown name");
}

TEST_F(EntityDetailsCommand, ListsDatesInTheFolderUntilTheyAreLongPast) {
  struct Dated {
    const char* file;
    const char* kind;
    int days;
  };
  // A bill stays a week past its date, other dates 60 days; a sibling folder sharing the name's
  // text is listed too, as its path text begins with the folder's.
  const std::vector<Dated> rows = {{"Lakeview Ltd/bill8.pdf", "due", -8},       {"Lakeview Ltd/bill7.pdf", "due", -7},
                                   {"Lakeview Ltd/w61.pdf", "warranty", -61},   {"Lakeview Ltd/w60.pdf", "warranty", -60},
                                   {"Lakeview Ltd Archive/old.pdf", "expiry", 5}, {"Other/x.pdf", "expiry", 5}};
  // Rows are dated from the fixture's clock, so the offsets hold whatever day that clock shows.
  const CalendarDate today = local_today(fixture.clock);
  for (const Dated& row : rows) {
    home().write(std::string("Documents/Clients/") + row.file, "x");
    ASSERT_TRUE(fixture.database.db()
                    .execute("INSERT INTO deadlines (path, kind, date, what, created) VALUES (?1, ?2, ?3, 'x', 1)",
                             home().path(std::string("Documents/Clients/") + row.file).string(), row.kind,
                             format_iso_date(CalendarDate(std::chrono::sys_days(today) + std::chrono::days(row.days))))
                    .ok());
  }
  const ordered_json details = call("entity_details", R"({"name":"Lakeview Ltd"})");
  std::vector<std::string> names;
  for (const auto& date : details["dates"]) names.push_back(date["name"]);
  // Earliest date first: -60, -7, then +5. bill8 and w61 are each one day beyond their limit, and
  // Other/x.pdf lies outside the folder.
  EXPECT_EQ(names, (std::vector<std::string>{"w60.pdf", "bill7.pdf", "old.pdf"})) << details.dump();
}

TEST_F(EntityDetailsCommand, MissingFolderStillListsItsAliases) {
  const ordered_json details = call("entity_details", R"({"name":"Lakeview Ltd"})");
  EXPECT_EQ(details["exists"], false);
  EXPECT_EQ(details["total"], 0);
  EXPECT_EQ(details["groups"], ordered_json::array());
  EXPECT_EQ(details["aliases"], ordered_json::array());
}

TEST_F(EntityDetailsCommand, KeepsTheNewestThirtyAndOrdersEqualGroupsByLabel) {
  for (int i = 0; i < 45; ++i) {
    // Even i from 0 to 42 gives 22 Contracts, odd i from 1 to 43 gives 22 Invoices, and 44 lands
    // in the folder itself.
    const std::string sub = i == 44 ? "" : (i % 2 ? "Invoices/" : "Contracts/");
    const fs::path file = home().write("Documents/Clients/Lakeview Ltd/" + sub + "f" + std::to_string(i), "x");
    // Explicit times one hour apart make f0 the newest; files written in quick succession could
    // otherwise tie.
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(i + 1));
  }
  const ordered_json details = call("entity_details", R"({"name":"Lakeview Ltd"})");
  EXPECT_EQ(details["total"], 45);
  EXPECT_EQ(details["totalBytes"], 45);
  EXPECT_EQ(details["groups"].dump(), R"([["Contracts",22],["Invoices",22],["Other files",1]])");
  ASSERT_EQ(details["recent"].size(), 30u);
  EXPECT_EQ(details["recent"][0]["name"], "f0");
  EXPECT_EQ(details["recent"][29]["name"], "f29");
  // The modified value is taken from the reply itself, so this line checks the key order and the
  // other values.
  EXPECT_EQ(details["recent"][1].dump(), R"({"name":"f1","path":")" + (folder / "Invoices/f1").string() +
                                             R"(","group":"Invoices","modified":)" +
                                             details["recent"][1]["modified"].dump() + R"(,"size":1})");
}

}  // namespace
}  // namespace quorvel
