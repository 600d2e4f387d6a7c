/*
 * Checks the tax pack from end to end: the periods offered, the documents collected for one, the
 * preview, and the zip archive written from them. The fixtures write real files under a test home
 * and index them in a test database, so collection and packing meet a disk that can disagree with
 * the index. Once an AppState is made it takes over the fixture's database, and later reads and
 * writes go through its lock. The pack tests read finished archives back with libzip, and also
 * kill a writer, redirect the packs folder and move documents, checking each time what is left on
 * disk and in the record of unfinished packs.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <cstring>
#include <fstream>
#include <iostream>

#include "app/settings/settings.h"
#include "engine/ledger/ledger.h"
#include "lifeadmin/iso_date.h"
#include "lifeadmin/tax/tax_documents.h"
#include "lifeadmin/tax/tax_pack.h"
#include "lifeadmin/tax/unfinished_packs.h"
#include "lifeadmin/tax/tax_years.h"
#include "support/fake_clock.h"
#include "support/killed_child.h"
#include "support/private_tmpfs.h"
#include "support/test_database.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::TestDatabase;

CalendarDate date(int y, unsigned m, unsigned d) {
  return CalendarDate{std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)};
}

TEST(TaxYearOptions, ThreeFinancialYearsThenTwoCalendarYears) {
  const auto labels = [](CalendarDate today) {
    std::vector<std::string> out;
    for (const TaxYearOption& o : tax_year_options(today)) {
      out.push_back(o.label + " " + format_iso_date(o.from) + " " + format_iso_date(o.to));
    }
    return out;
  };
  // 31 March is the last day of a financial year, so FY 2025-26 is still the current one and comes
  // first. The calendar years count from today's year and run whole, so 2026 ends on 31 December
  // although today is in March.
  EXPECT_EQ(labels(date(2026, 3, 31)),
            (std::vector<std::string>{"FY 2025-26 (Apr 2025 – Mar 2026) 2025-04-01 2026-03-31",
                                      "FY 2024-25 (Apr 2024 – Mar 2025) 2024-04-01 2025-03-31",
                                      "FY 2023-24 (Apr 2023 – Mar 2024) 2023-04-01 2024-03-31",
                                      "2026 (Jan – Dec) 2026-01-01 2026-12-31", "2025 (Jan – Dec) 2025-01-01 2025-12-31"}));
  // One day later than the case above, the newest financial year moves on to 2026-27.
  EXPECT_EQ(labels(date(2026, 4, 1))[0], "FY 2026-27 (Apr 2026 – Mar 2027) 2026-04-01 2027-03-31");
  EXPECT_EQ(labels(date(2010, 2, 1))[0], "FY 2009-10 (Apr 2009 – Mar 2010) 2009-04-01 2010-03-31");
  // The second year of the label keeps two digits with its zero: 2100 is written "00", not "0" or
  // "100".
  EXPECT_EQ(labels(date(2099, 5, 1))[0], "FY 2099-00 (Apr 2099 – Mar 2100) 2099-04-01 2100-03-31");
}

// Shared ground for the collection and pack tests: a home folder with files, an index that lists
// them, and a clock standing on 2026-05-28, after the end of the 2025-26 period the tests ask for.
class TaxDocuments : public ::testing::Test {
 protected:
  TaxDocuments() {
    // Local dates are compared as text, so the zone must be fixed. 1'751'000'000 is 2025-06-27
    // 04:53 in UTC, but would fall on the 26th in a zone five hours behind. The setting is for the
    // whole process and is not put back.
    setenv("TZ", "UTC", 1);
    tzset();
  }
  // Writes and indexes a document; `modified` is the index's modification time.
  fs::path add(const std::string& relative, const std::string& text, std::optional<std::string> hash = {},
               int64_t modified = 1'750'000'000, const std::string& kind = "pdf") {
    const fs::path path = fixture.home().write(relative, text);
    // The extension, category and size are the same whatever the file holds. A bank statement is
    // therefore stored as 'Invoice' here, and its group in the results has to come from its text.
    // The file must be written as well as indexed, because a row whose file is missing is not
    // collected.
    EXPECT_TRUE(fixture.db()
                    .execute("INSERT INTO files (path, name, ext, kind, category, size, modified, hash, text, seen_at) "
                             "VALUES (?1, ?2, 'pdf', ?3, 'Invoice', 1, ?4, ?5, ?6, 1)",
                             path.string(), path.filename().string(), kind, modified, hash, text)
                    .ok());
    return path;
  }
  // Flattens each document to "group date name", so one comparison covers grouping, date and
  // order. A failed collection is reported here and then gives an empty list, so a test expecting
  // an empty list still fails on an error.
  std::vector<std::string> collected(CalendarDate from, CalendarDate to) {
    auto list = collect_tax_documents(fixture.db(), from, to, clock);
    EXPECT_TRUE(list.ok());
    std::vector<std::string> out;
    if (!list) return out;
    for (const TaxDocument& d : *list) out.push_back(d.group + " " + d.date + " " + d.name);
    return out;
  }

  TestDatabase fixture;
  testing::FakeClock clock{1'780'000'000};
};

const std::string kPayslip = "Salary slip\nEmployee ID 77\nBasic salary 50,000.00\nNet pay 65,000.00\n";

TEST_F(TaxDocuments, FinancialDocumentsOfThePeriodInGroupAndDateOrder) {
  // The rows share one modification time, 2025-06-15, so the date in the file name must be what
  // decides. This payslip falls on the period's last day and is kept, which shows that the end is
  // inclusive; the next one is a day late.
  add("Pay/Payslip 2026-03-31.pdf", kPayslip);
  add("Pay/Payslip 2026-04-01.pdf", kPayslip);                           // after the period
  add("Bank/Statement 2025-05-01.pdf", "Bank statement\nOpening balance\nClosing balance", std::string("h1"));
  // Same hash as the statement above, so the two are one document in two places and a single one
  // is listed.
  add("Bank/Statement copy 2025-05-01.pdf", "Bank statement\nOpening balance\nClosing balance", std::string("h1"));
  add("Quorvel Archive/Invoice 2025-06-01.pdf", "Tax invoice");          // set aside: never listed
  add("Notes/notes.txt", "meeting notes");                               // not financial
  const fs::path gone = add("Invoice 2025-07-01.pdf", "Tax invoice");  // no longer on disk
  // The row stays in the index while the file goes, so collection has to look at the disk too.
  fs::remove(gone);
  EXPECT_EQ(collected(date(2025, 4, 1), date(2026, 3, 31)),
            (std::vector<std::string>{"Bank statements 2025-05-01 Statement 2025-05-01.pdf",
                                      "Salary slips 2026-03-31 Payslip 2026-03-31.pdf"}));
  // A reversed period is an empty result, not an error: collected() would report a failure.
  EXPECT_TRUE(collected(date(2026, 3, 31), date(2025, 4, 1)).empty());  // from after to
}

// The preview keeps the classified index between visits: a write to the index is seen by the next
// visit, and so is a file gone from disk.
TEST_F(TaxDocuments, ThePreviewFollowsEveryWriteAndTheDisk) {
  add("Invoice 2025-06-01.pdf", "Tax invoice");
  // The database moves into the state here, so add() must come before this line. Later changes go
  // through state.lock_db().
  AppState state(std::move(fixture.db()), default_settings(fixture.home().home()));
  FinancialFilesMemo memo;
  // Each call is one visit to the preview. All of them share the same memo, so a stale answer kept
  // from an earlier visit would show up in the names.
  const auto previewed = [&] {
    auto list = tax_preview(state, "2025-04-01", "2026-03-31", clock, memo);
    EXPECT_TRUE(list.ok());
    std::vector<std::string> names;
    if (!list) return names;
    for (const TaxDocument& d : *list) names.push_back(d.date + " " + d.name);
    return names;
  };
  EXPECT_EQ(previewed(), std::vector<std::string>{"2025-06-01 Invoice 2025-06-01.pdf"});
  const std::string receipt = "Payment receipt\nOrder ID 1234\nAmount paid $45.00 via card";
  const fs::path added = fixture.home().write("scan-07.pdf", receipt);
  const auto write = [&](const std::string& sql, const std::string& value) {
    DbGuard db = state.lock_db();
    // A failed ASSERT leaves this lambda, not the test; the comparison that follows then fails as
    // well.
    ASSERT_TRUE(db->execute(sql, value).ok()) << sql;
  };
  // The file name holds no date, so the document is dated by its modification time: 1751000000 is
  // 2025-06-27.
  write("INSERT INTO files (path, name, ext, kind, category, size, modified, text, seen_at) VALUES ('" +
            added.string() + "', 'scan-07.pdf', 'pdf', 'pdf', 'Receipt', 1, 1751000000, ?1, 1)",
        receipt);
  EXPECT_EQ(previewed(), (std::vector<std::string>{"2025-06-01 Invoice 2025-06-01.pdf", "2025-06-27 scan-07.pdf"}));
  // Only the text changes and the category stays 'Receipt', yet the file must drop out: the kept
  // classification has to be redone from the new text.
  write("UPDATE files SET text = ?1 WHERE name = 'scan-07.pdf'", "meeting notes");
  EXPECT_EQ(previewed(), std::vector<std::string>{"2025-06-01 Invoice 2025-06-01.pdf"});
  // Nothing is written to the index this time, so noticing index writes is not enough; the preview
  // must check the disk again on a visit where the index is unchanged.
  fs::remove(fixture.home().home() / "Invoice 2025-06-01.pdf");
  EXPECT_TRUE(previewed().empty());
}

TEST_F(TaxDocuments, APeriodThatIsNotADateNamesTheValue) {
  AppState state(std::move(fixture.db()), default_settings(fixture.home().home()));
  FinancialFilesMemo memo;
  // Month 13 has the right shape but is no date. The other end of the period is valid, so the
  // message must pick out the value at fault.
  auto preview = tax_preview(state, "2025-13-01", "2026-03-31", clock, memo);
  ASSERT_FALSE(preview.ok());
  EXPECT_EQ(preview.error().message, "\"2025-13-01\" is not a date in the form YYYY-MM-DD.");
}

// The pack read back with libzip.
struct PackEntry {
  std::string name;
  std::string content;
  time_t mtime = 0;
  uint16_t method = 0;
  uint32_t mode = 0;
};

// Reads the entries in archive order, which the tests compare with the order the documents were
// added. An archive that cannot be opened gives an empty list.
std::vector<PackEntry> read_pack(const fs::path& path) {
  std::vector<PackEntry> entries;
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (archive == nullptr) return entries;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t st;
    zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st);
    // The size is the uncompressed one, so the buffer holds the whole document once it is inflated
    // below.
    PackEntry entry{st.name, std::string(st.size, '\0'), st.mtime, st.comp_method, 0};
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    zip_file_get_external_attributes(archive, static_cast<zip_uint64_t>(i), 0, &system, &attributes);
    // Unix permissions sit in the upper 16 bits of the external attributes. This undoes the shift
    // made when the entry was written, giving 0100644 back.
    entry.mode = attributes >> 16;
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    zip_fread(file, entry.content.data(), entry.content.size());
    zip_fclose(file);
    entries.push_back(std::move(entry));
  }
  zip_close(archive);
  return entries;
}

// Adds four documents whose names carry no date, so their modification times place them in the
// period. Three share the name Invoice.pdf in different folders and must get distinct names once
// they land in one group of the archive.
class TaxPack : public TaxDocuments {
 protected:
  TaxPack() {
    add("A/Invoice.pdf", "Tax invoice\nHostinger International\nInvoice No. 42", {}, 1'751'000'000);  // 2025-06-27
    add("B/Invoice.pdf", "Tax invoice\nInvoice No. 43", {}, 1'752'000'000);                           // 2025-07-08
    add("C/Invoice.pdf", "Tax invoice\nInvoice No. 44", {}, 1'753'000'000);                           // 2025-07-20
    add("D/Receipt.pdf", "Payment receipt\nOrder ID 1234\nAmount paid $45.00 via card", {},
        1'754'000'000);  // a receipt: 2025-07-31
  }
  AppState& state() {
    // Made on first use, since it empties fixture.db(): the constructors need that database to add
    // their rows. Later calls return the same state.
    if (!state_) state_.emplace(std::move(fixture.db()), default_settings(fixture.home().home()));
    return *state_;
  }
  Result<std::string> pack(std::vector<std::string> exclude = {}) {
    return build_tax_pack(state(), {"2025-04-01", "2026-03-31", kLabel, std::move(exclude)}, fixture.home().home(),
                          clock);
  }
  static constexpr const char* kLabel = "FY 2025-26 (Apr 2025 – Mar 2026)";
  std::optional<AppState> state_;
};

TEST_F(TaxPack, EntriesInOrderWithTheIndexAndFixedAttributes) {
  auto built = pack();
  ASSERT_TRUE(built.ok()) << built.error().message;
  // The label is cut at its first " (", so "FY 2025-26 (Apr 2025 – Mar 2026)" gives the file name
  // "Tax pack FY 2025-26.zip".
  EXPECT_EQ(*built, (fixture.home().home() / "Documents/Tax packs/Tax pack FY 2025-26.zip").string());
  const auto entries = read_pack(*built);
  std::vector<std::string> names;
  for (const PackEntry& e : entries) {
    names.push_back(e.name);
    EXPECT_EQ(e.method, ZIP_CM_DEFLATE) << e.name;
    EXPECT_EQ(e.mode, 0100644u) << e.name;
    EXPECT_EQ(format_local_time(e.mtime, "%Y-%m-%d %H:%M"), "1980-01-01 00:00") << e.name;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Invoices/Invoice.pdf", "Invoices/Invoice (2).pdf",
                                             "Invoices/Invoice (3).pdf", "Receipts/Receipt.pdf", "Index.csv"}));
  EXPECT_EQ(entries[0].content, "Tax invoice\nHostinger International\nInvoice No. 42");
  // A document with no known vendor still gets a quoted empty field, which keeps four columns in
  // each row. The File column holds the numbered entry name, so a row leads to the right one of
  // several files named Invoice.pdf.
  EXPECT_EQ(entries.back().content,
            "Date,Kind,From,File\n"
            "2025-06-27,\"Invoices\",\"Hostinger\",\"Invoices/Invoice.pdf\"\n"
            "2025-07-08,\"Invoices\",\"\",\"Invoices/Invoice (2).pdf\"\n"
            "2025-07-20,\"Invoices\",\"\",\"Invoices/Invoice (3).pdf\"\n"
            "2025-07-31,\"Receipts\",\"\",\"Receipts/Receipt.pdf\"\n");

  // The same request again must not replace the first pack; the rename picks the next free name.
  auto second = pack();
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(fs::path(*second).filename(), "Tax pack FY 2025-26 (2).zip");
}

TEST_F(TaxPack, EverythingExcludedIsAnErrorAndCreatesNothing) {
  std::vector<std::string> all;
  for (const char* relative : {"A/Invoice.pdf", "B/Invoice.pdf", "C/Invoice.pdf", "D/Receipt.pdf"}) {
    // Exclusion compares whole path strings, so these must be spelled exactly as the index holds
    // them.
    all.push_back((fixture.home().home() / relative).string());
  }
  auto built = pack(all);
  ASSERT_FALSE(built.ok());
  EXPECT_EQ(built.error().message, std::string("No financial documents found for ") + kLabel);
  // The empty list is caught before write_tax_pack is called, and that is where the packs folder
  // would be made.
  EXPECT_FALSE(fs::exists(fixture.home().home() / "Documents/Tax packs"));
}

TEST_F(TaxPack, ADocumentGoneAfterCollectionFailsAndLeavesNoArchive) {
  const std::vector<TaxDocument> documents = {
      {(fixture.home().home() / "A/Invoice.pdf").string(), "Invoice.pdf", "Invoices",
       "2025-07-10", std::nullopt},
      {(fixture.home().home() / "gone.pdf").string(), "gone.pdf", "Invoices", "2025-07-11", std::nullopt}};
  // The second document has neither a file nor a recorded move, so following moves finds nothing
  // and the error names it. The packs folder is made before writing starts, so it remains, but
  // must be empty.
  auto built = write_tax_pack(documents, "2025", fixture.home().home(), state());
  ASSERT_FALSE(built.ok());
  EXPECT_NE(built.error().message.find("gone.pdf"), std::string::npos) << built.error().message;
  EXPECT_TRUE(fs::is_empty(fixture.home().home() / "Documents/Tax packs"));
}

// A pack killed while it is written leaves only its hidden temporary files, never an archive under
// a real name; the next start removes them and the next pack takes the first name again.
TEST_F(TaxPack, APackKilledWhileWrittenLeavesNothingAfterTheNextStart) {
  std::string noise(96 << 20, '\0');  // incompressible, so writing takes a while
  // A xorshift generator with a fixed seed, so the bytes are the same on each run. The seed must
  // not be zero, or each value after it would be zero too and the file would compress to almost
  // nothing.
  uint64_t x = 88172645463325252ull;
  for (size_t i = 0; i < noise.size(); i += 8) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    // The length, 96 MiB, is a multiple of 8, so the last copy ends exactly at the end of the
    // buffer.
    std::memcpy(noise.data() + i, &x, 8);
  }
  const fs::path big = fixture.home().write("A/Statement.pdf", noise);
  const std::vector<TaxDocument> documents = {
      {big.string(), "Statement.pdf", "Bank statements", "2025-07-10", std::nullopt}};
  const fs::path packs = fixture.home().home() / "Documents/Tax packs";
  const auto writing = [&] {
    std::error_code error;
    // The child may not have made the folder yet. With an error code the iterator is then simply
    // empty and the answer is "not yet", where the throwing form would end the test.
    for (const auto& entry : fs::directory_iterator(packs, error)) {
      if (entry.path().filename().string().starts_with(".")) return true;
    }
    return false;
  };
  const auto write = [&] {  // in a child: a connection of its own
    AppState own(open_database(fixture.db_path()).value(), default_settings(fixture.home().home()));
    return write_tax_pack(documents, "2025", fixture.home().home(), own).ok() ? 0 : 1;
  };
  ASSERT_TRUE(testing::run_and_kill(write, writing, std::chrono::milliseconds(20)))
      << "the pack was written whole before the kill";
  for (const auto& entry : fs::directory_iterator(packs)) {
    EXPECT_TRUE(entry.path().filename().string().starts_with(".")) << entry.path() << " carries a real name";
  }
  // The child recorded its archive in the same database file, so the parent finds the record here
  // and can remove what belongs to it.
  remove_unfinished_tax_packs(*state().lock_db(), fixture.home().home());
  EXPECT_TRUE(fs::is_empty(packs));
  // The cleanup above also dropped the record, so this second call has nothing to look for. A
  // hidden file of the user's must survive it.
  const fs::path kept = fixture.home().write("Documents/Tax packs/.notes", "the user's own");
  remove_unfinished_tax_packs(*state().lock_db(), fixture.home().home());
  EXPECT_TRUE(fs::exists(kept));
  fs::remove(kept);

  auto built = write_tax_pack({documents[0]}, "2025", fixture.home().home(), state());
  ASSERT_TRUE(built.ok()) << built.error().message;
  // No " (2)": the killed pack never took the real name, so it is still free.
  EXPECT_EQ(fs::path(*built).filename(), "Tax pack 2025.zip");
}

// What a kill left of a pack is found where packs are written: in the documents folder the desktop
// names, whatever its name; the pack itself and the user's own files stay, even under a name like
// ours that was never recorded.
TEST_F(TaxPack, WhatAKillLeftIsRemovedFromTheDocumentsFolderTheDesktopNames) {
  const struct {
    const char* user_dirs;  // ~/.config/user-dirs.dirs, or null for none
    const char* packs;      // where packs go, relative to home
  } cases[] = {
      {nullptr, "Documents/Tax packs"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "Dokumente/Tax packs"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/Work/Papers\"\n", "Work/Papers/Tax packs"},
  };
  const std::vector<TaxDocument> documents = {
      {fixture.home().path("A/Invoice.pdf").string(), "Invoice.pdf", "Invoices", "2025-06-27", std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.packs);
    // Clears the previous row's setting, so the null row really runs without one. The folders are
    // read afresh for each pack, so one AppState serves all the rows.
    fs::remove_all(fixture.home().path(".config"));
    if (c.user_dirs) fixture.home().write(".config/user-dirs.dirs", c.user_dirs);
    auto built = write_tax_pack(documents, "2025", fixture.home().home(), state());
    ASSERT_TRUE(built.ok()) << built.error().message;
    EXPECT_EQ(fs::path(*built).parent_path(), fixture.home().path(c.packs));
    const fs::path left = fixture.home().write(std::string(c.packs) + "/.quorvel-tax-pack-1234.zip", "cut short");
    // The ending ".Ab3dE9" is a dot and six characters, the 7 that cleanup expects after a
    // recorded name. This file has no record of its own; it goes because the archive beside it is
    // recorded.
    const fs::path zips = fixture.home().write(std::string(c.packs) + "/.quorvel-tax-pack-1234.zip.Ab3dE9", "libzip's");
    ASSERT_TRUE(note_unfinished_pack(*state().lock_db(), left).ok());
    const fs::path own = fixture.home().write(std::string(c.packs) + "/.notes", "the user's own");
    // Has the prefix and ending of an unfinished archive but no record. Cleanup goes by the
    // recorded names, not by the pattern, so it must stay.
    const fs::path alike = fixture.home().write(std::string(c.packs) + "/.quorvel-tax-pack-5678.zip", "not recorded");
    remove_unfinished_tax_packs(*state().lock_db(), fixture.home().home());
    EXPECT_FALSE(fs::exists(left));
    EXPECT_FALSE(fs::exists(zips));
    EXPECT_TRUE(fs::exists(*built));
    EXPECT_TRUE(fs::exists(own));
    EXPECT_TRUE(fs::exists(alike));
    EXPECT_TRUE(unfinished_packs(*state().lock_db()).empty());
  }
}

// Packs are written, and what a kill left is removed, only where the documents folder really is
// inside the home: a link or a mount that takes it out is refused with a sentence, nothing is
// written there, and nothing there is removed, even a leftover recorded before the folder moved.
TEST_F(TaxPack, APacksFolderLeadingOutOfTheHomeIsNeitherWrittenNorCleared) {
  // A sibling of the home whose path begins with the home's own path as text, so a plain prefix
  // comparison would wrongly take it to be inside.
  const fs::path outside = fixture.home().home().parent_path() / (fixture.home().home().filename().string() + "-outside");
  fs::create_directories(outside);
  const struct {
    const char* name;
    const char* linked;    // relative to home: made a link to the outside folder, or bind-mounted over
    bool mount;
  } cases[] = {
      {"packs folder a link out", "Documents/Tax packs", false},
      {"documents folder a link out", "Documents", false},
      {"packs folder a bind mount of an outside folder", "Documents/Tax packs", true},
  };
  const std::vector<TaxDocument> documents = {
      {fixture.home().path("A/Invoice.pdf").string(), "Invoice.pdf", "Invoices", "2025-06-27", std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // If the last row left a link here, this removes the link itself and not the folder it leads
    // to.
    fs::remove_all(fixture.home().path("Documents"));
    // Makes just the parent, because creating the link below fails if something already has that
    // name.
    fs::create_directories(fixture.home().path(c.linked).parent_path());
    // A pack was being written inside the home when the program was killed; since then the folder
    // has come to lead out, to a folder holding a file of the same name that is not ours.
    const fs::path recorded = fixture.home().path("Documents/Tax packs/.quorvel-tax-pack-77.zip");
    ASSERT_TRUE(note_unfinished_pack(*state().lock_db(), recorded).ok());
    fs::remove_all(outside);
    const fs::path target = outside / (c.mount ? "packs" : "folder");
    // Placed so that the recorded path leads to this file once the folder is redirected. When
    // Documents itself is the link, the file has to sit one level deeper, under "Tax packs".
    const fs::path theirs = target / (std::string(c.linked) == "Documents" ? "Tax packs/.quorvel-tax-pack-77.zip"
                                                                             : ".quorvel-tax-pack-77.zip");
    fs::create_directories(theirs.parent_path());
    std::ofstream(theirs) << "someone else's";
    // Declared outside the branch so that the mount lasts for the rest of this row.
    std::optional<testing::PrivateBindMount> bound;
    if (c.mount) {
      fs::create_directories(fixture.home().path(c.linked));
      bound.emplace(target, fixture.home().path(c.linked));
      // Not every system lets a test make a mount. The row is then reported as skipped, and the
      // link rows still count.
      if (!bound->mounted()) {
        std::cout << "[ SKIPPED ROW ] " << c.name << ": " << bound->why() << "\n";
        continue;
      }
    } else {
      fs::create_symlink(target, fixture.home().path(c.linked));
    }

    remove_unfinished_tax_packs(*state().lock_db(), fixture.home().home());
    // A link shows when the real path is compared with the recorded one. A bind mount leaves the
    // path as it was, so there the place rule has to do the refusing.
    EXPECT_TRUE(fs::exists(theirs));
    // The record is dropped even when the folder is refused, so a later start does not come back
    // to it.
    EXPECT_TRUE(unfinished_packs(*state().lock_db()).empty());
    auto built = write_tax_pack(documents, "2025", fixture.home().home(), state());
    ASSERT_FALSE(built.ok()) << *built;
    EXPECT_NE(built.error().message.find("Tax packs"), std::string::npos) << built.error().message;
    // Searches the whole outside tree, since a pack let through would land at a different depth
    // depending on which folder is the link.
    for (const auto& entry : fs::recursive_directory_iterator(outside)) {
      EXPECT_FALSE(entry.path().filename().string().starts_with("Tax pack 2025")) << "written outside: " << entry.path();
    }
  }
}

// A document organising moved after the pack listed it is read from where its recorded moves took
// it (a move of the file, of a folder holding it, moves one after another); one that is gone with
// no record fails the pack with a sentence naming it, and leaves no archive.
TEST_F(TaxPack, ADocumentMovedWhileThePackIsMadeIsReadFromWhereItIsNow) {
  const struct {
    const char* name;
    std::vector<std::pair<const char*, const char*>> moves;  // relative to home: from, to; recorded
    bool recorded;
    const char* error;  // in the failure, or null when the pack is made
  } cases[] = {
      {"the file moved", {{"A/Invoice.pdf", "Finance/Hostinger/Invoice.pdf"}}, true, nullptr},
      {"its folder moved", {{"A", "Finance/A"}}, true, nullptr},
      {"moved twice", {{"A/Invoice.pdf", "X/Invoice.pdf"}, {"X/Invoice.pdf", "Y/Invoice 2.pdf"}}, true, nullptr},
      {"moved with no record", {{"A/Invoice.pdf", "Elsewhere/Invoice.pdf"}}, false, "“Invoice.pdf”"},
  };
  const std::string content = "Tax invoice\nHostinger International\nInvoice No. 42";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(fixture.home().path("Documents"));
    // Recorded moves of earlier rows stay in the database. A file left at one of their
    // destinations could be taken for the document in the last row, which must find none.
    for (const char* folder : {"A", "Finance", "X", "Y", "Elsewhere"}) fs::remove_all(fixture.home().path(folder));
    const std::vector<TaxDocument> listed = {
        {fixture.home().write("A/Invoice.pdf", content).string(), "Invoice.pdf", "Invoices", "2025-06-27", std::nullopt},
        {fixture.home().write("B/Receipt.pdf", "receipt").string(), "Receipt.pdf", "Receipts", "2025-07-31", std::nullopt}};
    for (const auto& [from, to] : c.moves) {
      fs::create_directories(fixture.home().path(to).parent_path());
      fs::rename(fixture.home().path(from), fixture.home().path(to));
      // The file has really moved, but nothing in the database says where to.
      if (!c.recorded) continue;
      // The lock is released at the end of each pass, before write_tax_pack needs it for itself.
      DbGuard db = state().lock_db();
      auto session = create_session(*db, SessionKind::automatic, "organise", clock);
      ASSERT_TRUE(session.ok());
      NewAction moved;
      moved.session_id = *session;
      moved.src = fixture.home().path(from).string();
      moved.dst = fixture.home().path(to).string();
      moved.category = "Invoice";
      ASSERT_TRUE(record_action(*db, moved, clock).ok());
    }
    // The list still holds the old path, so the first write fails; the path is then looked up in
    // the recorded moves and the archive written again.
    auto built = write_tax_pack(listed, "2025", fixture.home().home(), state());
    if (c.error) {
      ASSERT_FALSE(built.ok());
      EXPECT_NE(built.error().message.find(c.error), std::string::npos) << built.error().message;
      EXPECT_TRUE(fs::is_empty(fixture.home().path("Documents/Tax packs")));
      continue;
    }
    ASSERT_TRUE(built.ok()) << built.error().message;
    const auto entries = read_pack(*built);
    // Two documents and Index.csv.
    ASSERT_EQ(entries.size(), 3u);
    // The entry keeps the name the document was listed under, even in the row where the file ended
    // up as "Invoice 2.pdf".
    EXPECT_EQ(entries[0].name, "Invoices/Invoice.pdf");
    EXPECT_EQ(entries[0].content, content);
  }
}

TEST(TaxPackIndex, RepeatedNamesAreNumberedAndFieldsQuoted) {
  const auto doc = [](std::string name, std::string group, std::optional<std::string> vendor) {
    // The paths are made up and need no files: naming the entries and writing the index work on
    // these fields alone.
    return TaxDocument{"/p/" + name, name, std::move(group), "2025-05-01", std::move(vendor)};
  };
  const std::vector<TaxDocument> documents = {doc("statement", "Bank statements", std::nullopt),
                                              doc("statement", "Bank statements", std::nullopt),
                                              doc("scan.pdf", "Invoices", "Zen \"Labs\""),
                                              doc("scan.pdf", "Invoices", std::nullopt),
                                              doc("scan.pdf", "Receipts", std::nullopt)};
  const auto names = tax_pack_entry_names(documents);
  // Numbering starts at 2 and goes before the extension, or at the end when there is none. Names
  // are compared together with their group, so the scan.pdf under Receipts keeps its name although
  // Invoices has two.
  EXPECT_EQ(names, (std::vector<std::string>{"Bank statements/statement", "Bank statements/statement (2)",
                                             "Invoices/scan.pdf", "Invoices/scan (2).pdf", "Receipts/scan.pdf"}));
  // A quote inside a field is doubled and the field wrapped in quotes, so Zen "Labs" becomes "Zen
  // ""Labs""". The date is written bare.
  EXPECT_EQ(tax_pack_index({documents[2]}, {names[2]}),
            "Date,Kind,From,File\n2025-05-01,\"Invoices\",\"Zen \"\"Labs\"\"\",\"Invoices/scan.pdf\"\n");
}

}  // namespace
}  // namespace quorvel
