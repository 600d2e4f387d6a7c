/*
 * Drives the dated-document and tax commands through the bridge, then checks both the answers and
 * the rows left in deadlines and kept_open. The tests put their deadlines in with SQL, read the
 * generated ids back as text and splice them into the command arguments. A change that succeeds
 * answers null, and so does a dismiss_date or keep_open whose id matches no row, while relink_date
 * refuses such an id. Several refusals are compared as whole sentences, so rewording one means
 * changing it here too.
 */
#include <gtest/gtest.h>

#include "commands/commands_test_fixture.h"

namespace quorvel {
namespace {

using nlohmann::ordered_json;

class LifeAdminCommands : public testing::CommandsTest {};

TEST_F(LifeAdminCommands, DismissesAndRestoresByIntegerId) {
  EXPECT_EQ(call("dated_documents"), ordered_json::array());
  // The insert gives no amount, which is why the listing further down answers null for it.
  ASSERT_TRUE(fixture.database.db()
                  .execute("INSERT INTO deadlines (path, kind, date, what, created) VALUES (?1, 'due', '2026-03-01', "
                           "'Electricity bill', 1)",
                           home().path("Bills/power.pdf").string())
                  .ok());
  // The id comes back as text and is joined in without quotes, so the command receives a JSON
  // integer.
  const std::string id = fixture.database.texts("SELECT id FROM deadlines")[0];

  // Opened before the command, so that the event it sends falls within what the reader sees.
  testing::EventReader events(client.port(), commands.key());
  EXPECT_EQ(call("dismiss_date", R"({"id":)" + id + "}"), nullptr);
  EXPECT_TRUE(events.wait_for("quorvel://updated"));
  EXPECT_EQ(fixture.database.texts("SELECT dismissed FROM deadlines"), std::vector<std::string>{"1"});
  const ordered_json listed = call("dated_documents");
  // A dismissed deadline stays in the list and is marked done instead. The assertion also stops
  // the test before listed[0] is read from an empty array.
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["done"], true);
  // Pins the number of fields in an entry: adding or dropping one in the answer fails here.
  EXPECT_EQ(listed[0].size(), 15u);
  EXPECT_EQ(listed[0]["amount"], nullptr);

  EXPECT_EQ(call("restore_date", R"({"id":)" + id + "}"), nullptr);
  EXPECT_EQ(fixture.database.texts("SELECT dismissed FROM deadlines"), std::vector<std::string>{"0"});
  EXPECT_EQ(call("dismiss_date", R"({"id":987654})"), nullptr);  // no such row: nothing changes, no error

  // Digits in a string are not converted; the id has to be a JSON number.
  EXPECT_EQ(client.invoke("dismiss_date", R"({"id":"7"})").body,
            "invalid args `id` for command `dismiss_date`: invalid type: string \"7\", expected i64");
  EXPECT_EQ(client.invoke("dismiss_date", "{}").body, "invalid args `id` for command `dismiss_date`: command dismiss_date missing required key id");
}

// A bill that looks paid by a document: marking it paid records that document, keeping it open
// remembers the answer so the document does not ask again.
TEST_F(LifeAdminCommands, ALooksPaidQuestionIsAnsweredByMarkingPaidOrKeepingOpen) {
  // Two bills share one payment document, so that each of the two possible answers can be given to
  // its own row.
  for (const char* name : {"Bills/water.pdf", "Bills/gas.pdf"}) {
    ASSERT_TRUE(fixture.database.db()
                    .execute("INSERT INTO deadlines (path, kind, date, what, created, looks_paid_by) VALUES (?1, 'due', "
                             "'2026-03-01', 'Bill', 1, ?2)",
                             home().path(name).string(), home().path("Downloads/payment.pdf").string())
                    .ok());
  }
  // This query and the check after the commands both order by id, so ids[0] matches the first
  // result row and ids[1] the second.
  const std::vector<std::string> ids = fixture.database.texts("SELECT id FROM deadlines ORDER BY id");
  const ordered_json listed = call("dated_documents");
  ASSERT_EQ(listed.size(), 2u);
  // The column holds the full path, but the answer carries just the file name.
  EXPECT_EQ(listed[0]["looksPaid"], "payment.pdf");

  EXPECT_EQ(call("dismiss_date", R"({"id":)" + ids[0] + "}"), nullptr);
  EXPECT_EQ(call("keep_open", R"({"id":)" + ids[1] + "}"), nullptr);
  // The dismissed bill has its document moved from looks_paid_by to paid_by, giving "1 <path> -";
  // the one kept open loses the suggestion and gains no payment, giving "0 - -". COALESCE is
  // needed because joining NULL with || would turn the whole row into NULL.
  EXPECT_EQ(fixture.database.texts("SELECT dismissed || ' ' || COALESCE(paid_by, '-') || ' ' || "
                                   "COALESCE(looks_paid_by, '-') FROM deadlines ORDER BY id"),
            (std::vector<std::string>{"1 " + home().path("Downloads/payment.pdf").string() + " -", "0 - -"}));
  // One row is expected: marking the first bill paid leaves nothing in kept_open.
  EXPECT_EQ(fixture.database.texts("SELECT deadline_id || ' ' || document FROM kept_open"),
            std::vector<std::string>{ids[1] + " " + home().path("Downloads/payment.pdf").string()});
  EXPECT_EQ(call("keep_open", R"({"id":987654})"), nullptr);  // no such row: nothing changes, no error
}

// A successful relink has to replace the path, take the new file's fingerprint and size, and clear
// missing_since, which starts at 5 here.
TEST_F(LifeAdminCommands, RelinkPointsTheDeadlineAtAChosenExistingFile) {
  ASSERT_TRUE(fixture.database.db()
                  .execute("INSERT INTO deadlines (path, kind, date, what, created, missing_since) VALUES (?1, 'due', "
                           "'2026-03-01', 'Electricity bill', 1, 5)",
                           home().path("Bills/power.pdf").string())
                  .ok());
  const std::string id = fixture.database.texts("SELECT id FROM deadlines")[0];
  const auto chosen = home().write("Documents/power bill.pdf", "%PDF-1.4 bill");
  std::filesystem::create_directories(home().path("Documents/Folder"));

  // Refused before the id is read, nothing changed.
  EXPECT_EQ(client.invoke("relink_date", ordered_json{{"id", std::stoll(id)}, {"path", home().path("Documents/Folder")}}.dump()).body,
            "That file isn't there any more");
  // A file does exist at this place under the home folder, but a relative path is refused rather
  // than resolved.
  EXPECT_EQ(client.invoke("relink_date", ordered_json{{"id", std::stoll(id)}, {"path", "Documents/power bill.pdf"}}.dump()).body,
            "invalid args `path` for command `relink_date`: paths must be absolute");
  // The path is a good one here, so the unknown id is what gets refused.
  EXPECT_EQ(client.invoke("relink_date", ordered_json{{"id", 987654}, {"path", chosen.string()}}.dump()).body,
            "That dated document isn't in the list any more");

  testing::EventReader events(client.port(), commands.key());
  EXPECT_EQ(call("relink_date", ordered_json{{"id", std::stoll(id)}, {"path", chosen.string()}}.dump()), nullptr);
  EXPECT_TRUE(events.wait_for("quorvel://updated"));
  // The 13 is the byte length of "%PDF-1.4 bill" and 32 the length of the fingerprint text. ifnull
  // turns the cleared missing_since into "none", as a NULL would blank the joined row.
  EXPECT_EQ(fixture.database.texts("SELECT path || '|' || length(fingerprint) || '|' || size || '|' || "
                                   "ifnull(missing_since, 'none') FROM deadlines"),
            std::vector<std::string>{chosen.string() + "|32|13|none"});
}

TEST_F(LifeAdminCommands, SummaryAndTaxCommandsAnswerTheirShapes) {
  const ordered_json summary = call("life_admin");
  EXPECT_EQ(summary["dates"], ordered_json::array());
  // Five years are listed even though this test adds no documents.
  EXPECT_EQ(summary["years"].size(), 5u);
  EXPECT_TRUE(summary["readingLeft"].is_number_integer());

  EXPECT_EQ(call("tax_preview", R"({"from":"2025-04-01","to":"2026-03-31"})"), ordered_json::array());
  // A month without a day is not accepted as a date.
  EXPECT_NE(client.invoke("tax_preview", R"({"from":"2025-04","to":"2026-03-31"})").status, 200);
  EXPECT_EQ(client.invoke("make_tax_pack", R"({"from":"2025-04-01","to":"2026-03-31","label":"FY 2025-26"})").body,
            "No financial documents found for FY 2025-26");
  // The refusal must come without leaving an empty archive behind.
  EXPECT_FALSE(std::filesystem::exists(home().path("Documents/Tax packs/Tax pack FY 2025-26.zip")));
}

}  // namespace
}  // namespace quorvel
