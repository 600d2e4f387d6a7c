/*
 * Tests the proposal store against a real test database: that a proposal survives storing and
 * reading, how odd stored values are read, and which columns and rows each update touches.
 * invoice_proposal supplies a filled-in proposal that the tests then vary. Rows with values the
 * struct cannot express are inserted with raw SQL instead, because insert_proposal writes only
 * known words and numbers in range.
 */
#include "engine/store/proposal_store.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/test_database.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::TestDatabase;

// Status stays pending, and error, duplicate_of and rule_id stay absent, so a test sets only what
// it is about. The curly quotes in the reasons check that text beyond ASCII comes through
// unchanged.
Proposal invoice_proposal(const std::string& id, const std::string& dest) {
  Proposal p;
  p.id = id;
  p.kind = ProposalKind::organize;
  p.src = "/home/u/Downloads/inv-204.pdf";
  p.name = "inv-204.pdf";
  p.dest_dir = dest;
  p.new_name = "Invoice Zentrova 2024-03.pdf";
  p.category = "Invoice";
  p.file_kind = FileKind::Pdf;
  p.reasons = {"Looks like an invoice", "From “Zentrova”"};
  p.confidence = 91;
  p.size = 48213;
  p.created_at = 1'700'000'123;
  p.pref_key = "invoice|zentrova";
  p.qualifier = "March";
  return p;
}

TEST(ProposalStore, RoundTripsToItsExactJson) {
  TestDatabase fixture;
  const auto& db = fixture.db();
  const fs::path folder = fixture.home().path("Documents/Invoices");
  fs::create_directories(folder);
  // The destination is a link to a folder, which shows that dest_exists follows links.
  fs::create_symlink(folder, fixture.home().path("linked"));
  Proposal full = invoice_proposal("0b6f3c8e-1f7a-4c55-9a43-2d3e2b9f6a10", fixture.home().path("linked").string());
  ASSERT_TRUE(insert_proposal(db, full).ok());

  auto read = get_proposal(db, full.id);
  ASSERT_TRUE(read.ok()) << read.error().message;
  ASSERT_TRUE(read->has_value());
  // The inserted struct still has the default false, because the flag is filled in on reading. It
  // is set here so that the whole structs can be compared.
  full.dest_exists = true;  // a folder reached through a link
  EXPECT_EQ(**read, full);
  // Comparing the dumped text, not parsed JSON, also fixes the order of the keys and the null for
  // each absent value.
  EXPECT_EQ(proposal_to_json(**read).dump(),
            R"({"id":"0b6f3c8e-1f7a-4c55-9a43-2d3e2b9f6a10","kind":"organize","src":"/home/u/Downloads/inv-204.pdf",)"
            R"("name":"inv-204.pdf","destDir":")" + fixture.home().path("linked").string() +
                R"(","newName":"Invoice Zentrova 2024-03.pdf","category":"Invoice","fileKind":"pdf",)"
                R"("reasons":["Looks like an invoice","From “Zentrova”"],"confidence":91,"status":"pending",)"
                R"("size":48213,"createdAt":1700000123,"prefKey":"invoice|zentrova","duplicateOf":null,"error":null,)"
                R"("qualifier":"March","destExists":true})");

  // The second proposal turns the optional fields round: those set before are now absent, and
  // duplicate_of and error are set. Its destination is an ordinary file, so dest_exists must stay
  // false.
  Proposal sparse = invoice_proposal("c1", fixture.home().write("a-file", "x").string());
  sparse.kind = ProposalKind::duplicate;
  sparse.new_name.reset();
  sparse.qualifier.reset();
  sparse.duplicate_of = "/home/u/Documents/inv-204.pdf";
  sparse.status = ProposalStatus::failed;
  sparse.error = "Could not move to /x: Permission denied";
  ASSERT_TRUE(insert_proposal(db, sparse).ok());
  auto sparse_read = get_proposal(db, "c1");
  ASSERT_TRUE(sparse_read.ok() && sparse_read->has_value());
  EXPECT_EQ(**sparse_read, sparse);  // dest names a file: no folder
  const auto json = proposal_to_json(**sparse_read);
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "kind", "src", "name", "destDir", "newName", "category", "fileKind",
                                            "reasons", "confidence", "status", "size", "createdAt", "prefKey",
                                            "duplicateOf", "error", "qualifier", "destExists"}));
  EXPECT_TRUE(json["newName"].is_null());
  EXPECT_EQ(json["kind"], "duplicate");

  // An unknown id gives a successful result holding nothing, not an error.
  auto missing = get_proposal(db, "no-such-id");
  ASSERT_TRUE(missing.ok());
  EXPECT_FALSE(missing->has_value());
}

// Each case is one stored row, with whether it can be read and, if so, what it reads as.
TEST(ProposalStore, StoredValuesAreReadByTheirRules) {
  struct Case {
    const char* what;
    const char* kind;
    const char* file_kind;
    const char* reasons;
    const char* confidence;  // SQL literal
    bool ok;
    ProposalKind read_kind;
    FileKind read_file_kind;
    size_t reasons_read;
  };
  // Unknown words and unusable reasons fall back to organize, other or an empty list. A confidence
  // of the wrong type or beyond 255, such as 300, makes the read fail, and the expected values
  // after false are not looked at.
  const std::vector<Case> cases = {
      {"cleanup", "cleanup", "installer", R"(["Old installer"])", "93", true, ProposalKind::cleanup, FileKind::Installer, 1},
      {"unknown kind", "sort", "pdf", R"(["a","b"])", "80", true, ProposalKind::organize, FileKind::Pdf, 2},
      {"empty kind", "", "pdf", "[]", "80", true, ProposalKind::organize, FileKind::Pdf, 0},
      {"unknown file kind", "organize", "hologram", "[]", "80", true, ProposalKind::organize, FileKind::Other, 0},
      {"reasons not JSON", "organize", "pdf", "not json", "80", true, ProposalKind::organize, FileKind::Pdf, 0},
      {"reasons not texts", "organize", "pdf", "[1,2]", "80", true, ProposalKind::organize, FileKind::Pdf, 0},
      {"confidence as text", "organize", "pdf", "[]", "'high'", false, ProposalKind::organize, FileKind::Pdf, 0},
      {"confidence out of range", "organize", "pdf", "[]", "300", false, ProposalKind::organize, FileKind::Pdf, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestDatabase fixture;
    // The INSERT names no columns, so its 19 values follow the table's own order. A fresh database
    // for each case lets all of them use the id 'p'.
    ASSERT_TRUE(fixture.db()
                    .exec(std::string("INSERT INTO proposals VALUES ('p', '") + c.kind + "', '/s', 's', '/d', NULL, "
                          "'Invoice', '" + c.file_kind + "', '" + c.reasons + "', " + c.confidence +
                          ", 'pending', 1, 2, 'k|v', NULL, NULL, NULL, NULL, 0)")
                    .ok());
    auto read = get_proposal(fixture.db(), "p");
    ASSERT_EQ(read.ok(), c.ok) << (read.ok() ? "" : read.error().message);
    // A failed read holds no proposal to look into.
    if (!c.ok) continue;
    EXPECT_EQ((*read)->kind, c.read_kind);
    EXPECT_EQ((*read)->file_kind, c.read_file_kind);
    EXPECT_EQ((*read)->reasons.size(), c.reasons_read);
  }
}

TEST(ProposalStore, StatusAndPlanUpdates) {
  TestDatabase fixture;
  const auto& db = fixture.db();
  ASSERT_TRUE(insert_proposal(db, invoice_proposal("a", "/d")).ok());
  std::vector<NameReason> failures;
  ASSERT_TRUE(fail_proposal(db, "a", "inv-204.pdf", "Destination is inside a protected folder", failures).ok());
  EXPECT_EQ(failures, (std::vector<NameReason>{{"inv-204.pdf", "Destination is inside a protected folder"}}));
  EXPECT_EQ((*get_proposal(db, "a"))->status, ProposalStatus::failed);
  EXPECT_EQ((*get_proposal(db, "a"))->error, "Destination is inside a protected folder");

  // No new name is passed, so the one set by invoice_proposal must be cleared, not kept.
  ASSERT_TRUE(update_proposal_plan(db, "a", "/new", std::nullopt, {"Moved by you"}, 99, true).ok());
  // The plan update leaves status and error alone, so the earlier failure is cleared by this
  // separate call.
  ASSERT_TRUE(set_proposal_status(db, "a", ProposalStatus::pending, std::nullopt).ok());
  const Proposal updated = **get_proposal(db, "a");
  EXPECT_EQ(updated.dest_dir, "/new");
  EXPECT_FALSE(updated.new_name.has_value());
  EXPECT_EQ(updated.reasons, std::vector<std::string>{"Moved by you"});
  EXPECT_EQ(updated.confidence, 99);
  EXPECT_EQ(updated.status, ProposalStatus::pending);
  EXPECT_FALSE(updated.error.has_value());

  // Dropping the table forces the next update to fail. The list must then still hold its one entry
  // from before.
  ASSERT_TRUE(db.exec("DROP TABLE proposals").ok());
  EXPECT_FALSE(fail_proposal(db, "a", "inv-204.pdf", "again", failures).ok());
  EXPECT_EQ(failures.size(), 1u);
}

TEST(ProposalStore, ReapprovalTouchesOnlyUndoneRowsOfTheSource) {
  TestDatabase fixture;
  const auto& db = fixture.db();
  // These four rows share one source and differ in status, so only the status decides which of
  // them change.
  const std::vector<std::pair<std::string, ProposalStatus>> rows = {
      {"u1", ProposalStatus::undone}, {"u2", ProposalStatus::undone}, {"d", ProposalStatus::done},
      {"i", ProposalStatus::ignored}};
  for (const auto& [id, status] : rows) {
    Proposal p = invoice_proposal(id, "/d");
    p.status = status;
    ASSERT_TRUE(insert_proposal(db, p).ok());
  }
  // This row is undone too but has another source, so it shows that the path is compared as well.
  Proposal other = invoice_proposal("elsewhere", "/d");
  other.src = "/home/u/other.pdf";
  other.status = ProposalStatus::undone;
  ASSERT_TRUE(insert_proposal(db, other).ok());

  auto changed = mark_undone_proposals_reapproved(db, "/home/u/Downloads/inv-204.pdf");
  ASSERT_TRUE(changed.ok());
  // u1 and u2 are the two rows counted; u2 is not read back below, so the count speaks for it.
  EXPECT_EQ(*changed, 2);
  EXPECT_EQ((*get_proposal(db, "u1"))->status, ProposalStatus::reapproved);
  EXPECT_EQ((*get_proposal(db, "d"))->status, ProposalStatus::done);
  EXPECT_EQ((*get_proposal(db, "i"))->status, ProposalStatus::ignored);
  EXPECT_EQ((*get_proposal(db, "elsewhere"))->status, ProposalStatus::undone);
}

}  // namespace
}  // namespace quorvel
