/*
 * Runs the duplicate and version passes on real files in a temporary home, with index rows
 * inserted by hand. The fixture builds records that already have a destination and one reason, so
 * a test can tell an untouched plan from a replaced or extended one. Ages are set against a fixed
 * present time, which puts a copy on either side of the one-day hold. The rows must state the true
 * byte count of their file, since candidates are looked up by size before their bytes are
 * compared.
 */
#include "engine/run/duplicates.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/test_database.h"
#include "util/content_hash.h"

namespace quorvel {
namespace {

// Shares one home, database and hash cache within a test. The cache outlives a single pass, so a
// test that calls the pass twice must not change the bytes behind a path it has used.
class DuplicatesTest : public ::testing::Test {
 protected:
  DuplicatesTest() {
    context.home = fixture.home().home();
    context.standard = StandardFolders(fixture.home().home());
    context.settings = default_settings(context.home);
    context.now = 1'700'000'000;
  }
  // Writes the file and describes it as a run would. The name needs a dot, because stem and
  // extension are split at the last one.
  FileRecord record(const std::string& relative, const std::string& content, int64_t modified, FileKind kind) {
    FileRecord r;
    r.path = fixture.home().write(relative, content);
    r.name = r.path.filename().string();
    const auto dot = r.name.rfind('.');
    r.stem = r.name.substr(0, dot);
    r.ext = r.name.substr(dot + 1);
    r.size = content.size();
    r.modified = modified;
    // One number sets both times: `modified` ranks copies against each other and `arrived` decides
    // about the hold.
    r.arrived = modified;
    r.classification.kind = kind;
    r.plan.destination = "/somewhere";
    r.plan.reasons = {"planned"};
    return r;
  }
  testing::TestDatabase fixture;
  LearningContext context;
  HashCache cache;
};

TEST_F(DuplicatesTest, FreshCopyOfAnIndexedFileIsHeldForADay) {
  const auto kept = fixture.home().write("Documents/Invoices/a.pdf", "same bytes");
  // "same bytes" is 10 bytes long, matching the size column. No hash is stored, so the pass has to
  // read the indexed file.
  ASSERT_TRUE(fixture.db().execute("INSERT INTO files (path, name, ext, kind, category, size, modified, seen_at) "
                                   "VALUES (?1, 'a.pdf', 'pdf', 'pdf', 'Invoice', 10, 0, 1)",
                                   kept.string()));
  // 7200 seconds is two hours, well inside the hold, and the copy lies in another folder.
  std::vector<FileRecord> records = {record("Downloads/a.pdf", "same bytes", context.now - 7200, FileKind::Pdf)};
  mark_duplicates(fixture.db(), records, context, {}, cache);
  EXPECT_FALSE(records[0].plan.planned());
  EXPECT_EQ(records[0].plan.skip_reason(),
            "Same as the copy in Documents › Invoices — left here for now since it just arrived; set aside after a day");
  EXPECT_EQ(records[0].held_duplicate_of, std::optional<std::string>(kept.string()));

  // 90000 seconds is past the limit of 86399, so the same copy now gets an archive plan.
  records = {record("Downloads/a.pdf", "same bytes", context.now - 90000, FileKind::Pdf)};
  mark_duplicates(fixture.db(), records, context, {}, cache);
  ASSERT_TRUE(records[0].plan.planned());
  EXPECT_EQ(records[0].plan.kind, ProposalKind::duplicate);
  // The second reason is there because the two folders differ.
  EXPECT_EQ(records[0].plan.reasons[1], "Original lives in " + kept.parent_path().string());
}

TEST_F(DuplicatesTest, EarlierOrShorterCopyIsKeptAndTheArchiveNeverCounts) {
  const auto archived = fixture.home().write("Documents/Quorvel Archive/2023-01/x.txt", "abc");
  // If this archived row counted, both records below would match it before being ranked, and
  // neither would keep its plan.
  ASSERT_TRUE(fixture.db().execute("INSERT INTO files (path, name, ext, kind, category, size, modified, seen_at) "
                                   "VALUES (?1, 'x.txt', 'txt', 'document', 'Notes', 3, 0, 1)",
                                   archived.string()));
  // Both names are nine characters long, so the modification times decide: 100 beats 200 and
  // older.txt is kept.
  std::vector<FileRecord> records = {record("Downloads/notes.txt", "abc", 200, FileKind::Document),
                                     record("Downloads/older.txt", "abc", 100, FileKind::Document)};
  mark_duplicates(fixture.db(), records, context, {}, cache);
  EXPECT_EQ(records[0].plan.kind, ProposalKind::duplicate);
  EXPECT_EQ(records[0].plan.duplicate_of, std::optional<std::string>(records[1].path.string()));
  EXPECT_EQ(records[0].plan.reasons.size(), 2u);  // same folder: no "Original lives in"
  EXPECT_EQ(records[1].plan.kind, ProposalKind::organize);
}

// Two names of one file are not copies of each other, whether both are in the run or one is indexed;
// a real copy beside them is still set aside.
TEST_F(DuplicatesTest, NamesOfOneFileAreNotDuplicates) {
  // Old enough to be past the hold, so a real copy shows up as a duplicate plan and not as a hold.
  const int64_t old = context.now - 90000;
  struct Case {
    const char* name;
    // A function, so that each case makes its files when its turn comes and not while the table is
    // built.
    std::function<std::vector<FileRecord>()> setup;
    std::vector<ProposalKind> kinds;
  };
  auto hard_link = [&](const std::string& from, const std::string& to) {
    std::filesystem::create_hard_link(fixture.home().path(from), fixture.home().path(to));
  };
  auto indexed = [&](const std::string& relative) {
    ASSERT_TRUE(fixture.db().execute("INSERT INTO files (path, name, ext, kind, category, size, modified, seen_at) "
                                     "VALUES (?1, 'x.txt', 'txt', 'document', 'Notes', 5, 0, 1)",
                                     fixture.home().path(relative).string()));
  };
  // Describes a link that already exists. The helper `record` would write a file of its own, so it
  // is given a temporary name, that file is removed, and the path and name fields are pointed at
  // the link. The five bytes of "bytes" give the size each case's content has; another size would
  // rule the pair out before the check under test.
  auto linked_record = [&](const std::string& relative, int64_t modified) {
    FileRecord r = record(relative + ".tmp", "bytes", modified, FileKind::Document);
    std::filesystem::remove(r.path);
    r.path = fixture.home().path(relative);
    r.name = r.path.filename().string();
    r.stem = r.path.stem().string();
    r.ext = "txt";
    return r;
  };
  // Files, rows and cache stay from case to case. Each case therefore uses its own letter as
  // content, so that a leftover of equal size can't match by hash.
  const std::vector<Case> cases = {
      {"hard link in the same folder",
       [&] {
         std::vector<FileRecord> r = {record("Downloads/a.txt", "aaaaa", old, FileKind::Document)};
         hard_link("Downloads/a.txt", "Downloads/a (1).txt");
         r.push_back(linked_record("Downloads/a (1).txt", old));
         return r;
       },
       {ProposalKind::organize, ProposalKind::organize}},
      {"indexed hard link in another folder",
       [&] {
         std::vector<FileRecord> r = {record("Downloads/b.txt", "bbbbb", old, FileKind::Document)};
         std::filesystem::create_directories(fixture.home().path("Documents"));
         hard_link("Downloads/b.txt", "Documents/b.txt");
         indexed("Documents/b.txt");
         return r;
       },
       {ProposalKind::organize}},
      {"indexed link to the file",
       [&] {
         std::vector<FileRecord> r = {record("Downloads/c.txt", "ccccc", old, FileKind::Document)};
         std::filesystem::create_directories(fixture.home().path("Notes"));
         // Looking up the link's size and time follows it to the target, so this row passes those
         // checks and must be dropped for naming the same file.
         std::filesystem::create_symlink(fixture.home().path("Downloads/c.txt"), fixture.home().path("Notes/c.txt"));
         indexed("Notes/c.txt");
         return r;
       },
       {ProposalKind::organize}},
      {"a real copy beside two names of one file",
       [&] {
         std::vector<FileRecord> r = {record("Downloads/d.txt", "ddddd", old, FileKind::Document)};
         hard_link("Downloads/d.txt", "Downloads/d2.txt");
         r.push_back(linked_record("Downloads/d2.txt", old));
         // Ten seconds younger than the two linked names, so it ranks behind them and is the one
         // set aside.
         r.push_back(record("Downloads/d copy.txt", "ddddd", old + 10, FileKind::Document));
         return r;
       },
       {ProposalKind::organize, ProposalKind::organize, ProposalKind::duplicate}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    std::vector<FileRecord> records = test.setup();
    mark_duplicates(fixture.db(), records, context, {}, cache);
    ASSERT_EQ(records.size(), test.kinds.size());
    for (size_t i = 0; i < records.size(); ++i) {
      // Catches a record that was wrongly held back, which the kind alone might not show.
      EXPECT_TRUE(records[i].plan.planned()) << records[i].name;
      EXPECT_EQ(records[i].plan.kind, test.kinds[i]) << records[i].name;
    }
  }
}

// The copy the SSH configuration names stays where ssh looks for it, however old its twins are:
// an identical copy, in the run or already indexed, is never the reason to set it aside.
TEST_F(DuplicatesTest, TheCopyTheSetUpNamesIsNeverSetAside) {
  const auto indexed = fixture.home().write("Documents/Security/deploy.pem", "key bytes");
  ASSERT_TRUE(fixture.db().execute("INSERT INTO files (path, name, ext, kind, category, size, modified, seen_at) "
                                   "VALUES (?1, 'deploy.pem', 'pem', 'document', 'SshKey', 9, 0, 1)",
                                   indexed.string()));
  // By age alone old.pem would be kept, being ten times as old; the set-up's naming has to
  // outweigh that.
  std::vector<FileRecord> records = {record("Downloads/deploy.pem", "key bytes", context.now - 90000, FileKind::Document),
                                     record("Downloads/old.pem", "key bytes", context.now - 900000, FileKind::Document)};
  UserSetupNames setup;
  setup.ssh = {records[0].path};
  // With the twin still indexed, the named record must be passed over before any search, since an
  // indexed match is taken without ranking.
  mark_duplicates(fixture.db(), records, context, setup, cache);
  EXPECT_EQ(records[0].plan.kind, ProposalKind::organize);
  EXPECT_FALSE(records[0].plan.duplicate_of.has_value());
  EXPECT_EQ(records[1].plan.kind, ProposalKind::duplicate);

  // The first pass replaced a plan, so the records are built afresh. With the index emptied, the
  // ranking inside the run has to choose deploy.pem.
  records = {record("Downloads/deploy.pem", "key bytes", context.now - 90000, FileKind::Document),
             record("Downloads/old.pem", "key bytes", context.now - 900000, FileKind::Document)};
  ASSERT_TRUE(fixture.db().execute("DELETE FROM files").ok());
  mark_duplicates(fixture.db(), records, context, setup, cache);
  EXPECT_EQ(records[0].plan.kind, ProposalKind::organize);
  EXPECT_EQ(records[1].plan.duplicate_of, std::optional<std::string>(records[0].path.string()));
}

TEST_F(DuplicatesTest, AStoredHashCountsOnlyWhileTheFileIsUnchanged) {
  // The index remembers the old bytes' hash, but the file has changed since it was read.
  const auto changed = fixture.home().write("Documents/plan.txt", "new bytes!");
  // Both texts are 10 bytes, so the row is found by size. Its modification time of 1 doesn't match
  // the file just written, which makes the stored hash void.
  ASSERT_TRUE(fixture.db().execute("INSERT INTO files (path, name, ext, kind, category, size, modified, hash, seen_at) "
                                   "VALUES (?1, 'plan.txt', 'txt', 'document', 'Notes', 10, 1, ?2, 1)",
                                   changed.string(), blake3_hex("old bytes!")));
  // These bytes equal the remembered hash, not the file on disk; trusting the row would archive a
  // file that has no other copy.
  std::vector<FileRecord> records = {record("Downloads/plan.txt", "old bytes!", context.now - 90000, FileKind::Document)};
  mark_duplicates(fixture.db(), records, context, {}, cache);
  EXPECT_EQ(records[0].plan.kind, ProposalKind::organize);
  EXPECT_TRUE(records[0].plan.planned());
}

TEST_F(DuplicatesTest, OlderVersionsNameTheNewest) {
  // The two budgets form one family with times 100 and 200. The third file has a version word but
  // no sibling, so it gets no reason.
  std::vector<FileRecord> records = {record("Downloads/Budget v2.xlsx", "1", 100, FileKind::Spreadsheet),
                                     record("Downloads/Budget final.xlsx", "22", 200, FileKind::Spreadsheet),
                                     record("Downloads/Q1 v2.pdf", "333", 100, FileKind::Pdf)};
  mark_newer_versions(records);
  EXPECT_EQ(records[0].plan.reasons.back(), "A newer version, “Budget final.xlsx”, is also here");
  EXPECT_EQ(records[1].plan.reasons.size(), 1u);
  EXPECT_EQ(records[2].plan.reasons.size(), 1u);
}

}  // namespace
}  // namespace quorvel
