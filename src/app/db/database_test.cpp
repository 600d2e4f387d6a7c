#include "app/db/database.h"

#include <gtest/gtest.h>

#include "app/db/markers.h"
#include "support/test_database.h"

namespace quorvel {
namespace {

std::vector<std::string> column_names(const Database& db, const std::string& table) {
  auto stmt = db.prepare("SELECT name FROM pragma_table_info(?1)");
  stmt->bind(1, table);
  std::vector<std::string> names;
  while (*stmt->step()) names.push_back(stmt->text(0));
  return names;
}

// Steps once and reads the first column of the first row, so the query has to answer a row. A
// count(*) without GROUP BY does so even when nothing matches.
int64_t count(const Database& db, const std::string& sql) {
  auto stmt = db.prepare(sql);
  EXPECT_TRUE(stmt.ok()) << sql;
  EXPECT_TRUE(*stmt->step());
  return stmt->integer(0);
}

std::string pragma_text(const Database& db, const std::string& pragma) {
  auto stmt = db.prepare("PRAGMA " + pragma);
  EXPECT_TRUE(*stmt->step());
  return stmt->text(0);
}

TEST(Database, CreatesWholeSchemaAndReopensUnchanged) {
  testing::TestDatabase fixture;
  const auto& db = fixture.db();
  // Joins the stored CREATE statements into one string, so an added, dropped or altered object
  // shows up as a difference. The order by name keeps the result from depending on the order of
  // creation; automatic indexes have a NULL sql, which group_concat skips.
  const std::string schema_sql = "SELECT group_concat(sql, ';') FROM (SELECT sql FROM sqlite_master ORDER BY name)";
  auto before = db.prepare(schema_sql);
  ASSERT_TRUE(*before->step());
  // Copied into a string before the reopen, since the statement belongs to the first connection.
  const std::string schema = before->text(0);
  for (const char* table : {"settings", "files", "files_fts", "proposals", "sessions", "actions", "preferences",
                            "feedback", "folder_choices", "companies", "company_dismissed", "never", "habits",
                            "ai_hints", "businesses", "pattern_dismissed", "rules", "confirmed_destinations",
                            "learning_checkpoints", "learning_examples", "context_events", "deadlines", "dated_docs"}) {
    EXPECT_FALSE(column_names(db, table).empty()) << table;
  }
  // ALTER TABLE ADD COLUMN puts a column at the end, so a new file has the same order as a
  // migrated one only while its schema also lists the latest column last.
  EXPECT_EQ(column_names(db, "proposals").back(), "user_chose");
  EXPECT_EQ(column_names(db, "actions").back(), "item_modified");  // the identity undo checks, added last
  // The outer dereference opens the Result and what is compared is the optional inside, so a
  // missing row fails the check. A new file starts with the marker at "2", while the old file
  // built below holds "1".
  EXPECT_EQ(*settings_value(db, "amounts"), std::optional<std::string>("2"));
  EXPECT_EQ(*settings_value(db, "reader"), std::optional<std::string>("2"));

  fixture.reopen();
  auto after = fixture.db().prepare(schema_sql);
  ASSERT_TRUE(*after->step());
  EXPECT_EQ(after->text(0), schema);
}

TEST(Database, ConnectionSettingsAreInForce) {
  testing::TestDatabase fixture;
  // The WAL mode is stored in the database file itself. The other settings checked here belong to
  // the connection and have to be set each time one is opened.
  EXPECT_EQ(pragma_text(fixture.db(), "journal_mode"), "wal");
  EXPECT_EQ(pragma_text(fixture.db(), "synchronous"), "1");  // NORMAL
  // In milliseconds: a statement that meets a lock retries for up to five seconds before it
  // reports the database as busy.
  EXPECT_EQ(pragma_text(fixture.db(), "busy_timeout"), "5000");
  // The write-ahead log is bounded, so it never holds on to the space of a nearly full disk.
  EXPECT_EQ(pragma_text(fixture.db(), "wal_autocheckpoint"), "64");
  // In bytes. With SQLite's default page of 4096 bytes, the 64 pages of the checkpoint threshold
  // are 64 * 4096 = 262144, so both settings name the same size.
  EXPECT_EQ(pragma_text(fixture.db(), "journal_size_limit"), "262144");
  EXPECT_EQ(pragma_text(fixture.db(), "temp_store"), "2");  // MEMORY
}

TEST(Database, MigratesAnOlderFile) {
  testing::TempHome home;
  const auto path = home.path("old.db");
  {
    // The old file is written through a bare SQLite handle, because open_database would bring the
    // schema up to date at once.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    Database old(raw);
    // The rows are picked for the checks below: file 1 has an empty text and file 2 a filled one,
    // p2 names the user's choice among its reasons while p1 has none, and the three feedback rows
    // share a key and a proposal but differ in kind, destination and time.
    ASSERT_TRUE(old.exec(R"SQL(
      CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);
      INSERT INTO settings VALUES ('amounts', '1');
      CREATE TABLE files (id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE, name TEXT NOT NULL, ext TEXT NOT NULL,
        kind TEXT NOT NULL, category TEXT NOT NULL, vendor TEXT, project TEXT, size INTEGER NOT NULL,
        modified INTEGER NOT NULL, hash TEXT, text TEXT, seen_at INTEGER NOT NULL);
      INSERT INTO files VALUES (1, '/a', 'a', '', 'other', 'Other', NULL, NULL, 1, 1, NULL, '', 1);
      INSERT INTO files VALUES (2, '/b', 'b', '', 'other', 'Other', NULL, NULL, 1, 1, NULL, 'kept', 1);
      CREATE TABLE proposals (id TEXT PRIMARY KEY, kind TEXT NOT NULL, src TEXT NOT NULL, name TEXT NOT NULL,
        dest_dir TEXT NOT NULL, new_name TEXT, category TEXT NOT NULL, file_kind TEXT NOT NULL, reasons TEXT NOT NULL,
        confidence INTEGER NOT NULL, status TEXT NOT NULL, size INTEGER NOT NULL, created_at INTEGER NOT NULL,
        pref_key TEXT NOT NULL, duplicate_of TEXT, error TEXT);
      INSERT INTO proposals VALUES ('p1', 'organize', '/d/x.pdf', 'x.pdf', '/dest', NULL, 'Invoice', 'pdf', '[]',
        80, 'done', 1, 1, 'k|pdf', NULL, NULL);
      INSERT INTO proposals VALUES ('p2', 'organize', '/d/y.pdf', 'y.pdf', '/mine', NULL, 'Invoice', 'pdf',
        '["You chose this destination","Looks like an invoice"]', 100, 'pending', 1, 1, 'k|pdf', NULL, NULL);
      CREATE TABLE companies (name TEXT PRIMARY KEY, path TEXT NOT NULL, created_at INTEGER NOT NULL);
      CREATE TABLE feedback (id INTEGER PRIMARY KEY, proposal_id TEXT, kind TEXT NOT NULL, key TEXT NOT NULL,
        dest TEXT NOT NULL, at INTEGER NOT NULL);
      INSERT INTO feedback VALUES (1, 'p1', 'approve', 'k|pdf', '/old', 1);
      INSERT INTO feedback VALUES (2, 'p1', 'correct', 'k|pdf', '/newest', 2);
      INSERT INTO feedback VALUES (3, 'p1', 'reject', 'k|pdf', '/rejected', 3);
      CREATE TABLE deadlines (id INTEGER PRIMARY KEY, path TEXT NOT NULL, kind TEXT NOT NULL, date TEXT NOT NULL,
        what TEXT NOT NULL, dismissed INTEGER NOT NULL DEFAULT 0, reminded TEXT NOT NULL DEFAULT '',
        created INTEGER NOT NULL, amount TEXT, UNIQUE(path, kind, date));
      INSERT INTO deadlines (path, kind, date, what, created, amount) VALUES ('/a', 'due', '2026-01-01', 'x', 1, '12');
      CREATE TABLE dated_docs (path TEXT PRIMARY KEY, size INTEGER NOT NULL, modified INTEGER NOT NULL);
      INSERT INTO dated_docs VALUES ('/a', 1, 1);
      CREATE TABLE rules (id INTEGER PRIMARY KEY, text TEXT NOT NULL, keyword TEXT NOT NULL, dest TEXT NOT NULL,
        created_at INTEGER NOT NULL);
      INSERT INTO rules VALUES (1, 'tax -> Finance', 'tax', '/home/ann/Finance', 1);
    )SQL"));
  }
  auto opened = open_database(path);
  ASSERT_TRUE(opened.ok()) << opened.error().message;
  const Database& db = *opened;

  auto companies = column_names(db, "companies");
  // The hand-made table has name, path and created_at, so the last three columns are the ones
  // added, and their order is checked too.
  EXPECT_EQ(std::vector<std::string>(companies.end() - 3, companies.end()),
            (std::vector<std::string>{"auto", "kind", "aliases"}));
  auto deadlines = column_names(db, "deadlines");
  // The hand-made table ends at amount. These eleven columns follow it, and a migration that added
  // them in another order would fail here.
  EXPECT_EQ(std::vector<std::string>(deadlines.end() - 11, deadlines.end()),
            (std::vector<std::string>{"fingerprint", "size", "missing_since", "looked_at", "party", "reference",
                                      "details", "file_name", "paid_by", "paid_at", "looks_paid_by"}));
  // The new column has to accept NULL and have no default, so proposals from before it read as
  // having no qualifier. The name notnull is quoted because NOTNULL is also an SQLite operator.
  EXPECT_EQ(count(db, "SELECT count(*) FROM pragma_table_info('proposals') WHERE name = 'qualifier' "
                      "AND \"notnull\" = 0 AND dflt_value IS NULL"),
            1);
  EXPECT_EQ(count(db, "SELECT count(*) FROM deadlines WHERE amount = '12'"), 1);  // stored values stay
  // A correction made before proposals kept who chose their destination keeps the user's choice.
  EXPECT_EQ(count(db, "SELECT count(*) FROM proposals WHERE user_chose = 1 AND rule_id IS NULL AND id = 'p2'"), 1);
  // Together with the check above this shows that p2 is the only one marked: p1, with its empty
  // list of reasons, is not taken for a user's choice.
  EXPECT_EQ(count(db, "SELECT count(*) FROM proposals WHERE user_chose = 1"), 1);
  // A rule kept before rules held a kind takes files of any kind.
  EXPECT_EQ(count(db, "SELECT count(*) FROM rules WHERE keyword = 'tax' AND kind = ''"), 1);
  // The old row for '/a' is dropped by the migration, although the deadline stored for the same
  // path stays, as checked above.
  EXPECT_EQ(count(db, "SELECT count(*) FROM dated_docs"), 0);
  // File 1's empty text has become NULL; file 2's text, checked next, is untouched.
  EXPECT_EQ(count(db, "SELECT count(*) FROM files WHERE text IS NULL"), 1);
  EXPECT_EQ(count(db, "SELECT count(*) FROM files WHERE text = 'kept'"), 1);
  EXPECT_EQ(count(db, "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'files_modified'"), 1);
  EXPECT_EQ(count(db, "SELECT count(*) FROM sqlite_master WHERE name IN ('file_intents', 'planned_sources')"), 2);

  // The back-fill keeps the newest verdict for a (key, src) pair and ignores rejections.
  auto example = db.prepare("SELECT key, dest, src, name FROM learning_examples");
  // Feedback 1 approves '/old' at time 1, feedback 2 corrects to '/newest' at 2 and feedback 3
  // rejects '/rejected' at 3. The rejection is passed over although it is the latest, so the
  // correction wins. The src and name come from proposal p1, since feedback does not hold them.
  ASSERT_TRUE(*example->step());
  EXPECT_EQ(example->text(1), "/newest");
  EXPECT_EQ(example->text(2), "/d/x.pdf");
  EXPECT_EQ(example->text(3), "x.pdf");
  // No second row: the earlier approval of '/old' has not become an example of its own.
  EXPECT_FALSE(*example->step());

  // Once done, the data migrations do not run again; the back-fill adds nothing new.
  ASSERT_TRUE(db.exec("INSERT INTO dated_docs VALUES ('/b', 1, 1); UPDATE files SET text = '' WHERE id = 2"));
  ASSERT_TRUE(migrate_database(db));
  // Both inserted values are ones the first run would have changed. Clearing dated_docs again
  // would give 0 here, and turning empty texts to NULL again would give 0 on the next line.
  EXPECT_EQ(count(db, "SELECT count(*) FROM dated_docs"), 1);
  EXPECT_EQ(count(db, "SELECT count(*) FROM files WHERE text = ''"), 1);
}

// Bills stored by older readers, whatever they hold, are not cleared by opening the file: a
// deleted document's amount and reference, and every settlement, are only the refresh's to read
// again (a broad clearing once lost amounts for good and reopened bills that were paid).
TEST(Database, OpeningKeepsStoredBills) {
  testing::TestDatabase fixture;
  // Without the 'references' marker, a step that depends on it would run at the next open. The
  // bills differ in what a clearing could damage: one is paid by another file, one by itself and
  // without an amount, and one is still open.
  ASSERT_TRUE(fixture.db().exec(R"SQL(
    DELETE FROM settings WHERE key = 'references';
    INSERT INTO deadlines (path, kind, date, what, created, amount, reference, dismissed, paid_by, paid_at) VALUES
      ('/nw-1001.pdf', 'due', '2026-01-10', 'x', 1, '€1.23', 'Invoice No. rthwind', 1, '/nw-1005-paid.pdf', 5),
      ('/nw-1005.pdf', 'due', '2026-01-20', 'x', 1, NULL, 'Invoice No. NW-1005', 1, '/nw-1005.pdf', 5),
      ('/gone.pdf', 'renewal', '2026-02-01', 'x', 1, '€40', 'Policy No. P-2026-77', 0, NULL, NULL);
    INSERT INTO dated_docs VALUES ('/nw-1001.pdf', 1, 1);
  )SQL"));
  // Joining with NULL gives NULL in SQL, so a single missing value would blank the whole line;
  // COALESCE writes '-' instead. The second bill reads "/nw-1005.pdf - Invoice No. NW-1005 1
  // /nw-1005.pdf 5".
  const std::string rows =
      "SELECT path || ' ' || COALESCE(amount, '-') || ' ' || COALESCE(reference, '-') || ' ' || dismissed || ' ' || "
      "COALESCE(paid_by, '-') || ' ' || COALESCE(paid_at, '-') FROM deadlines ORDER BY id";
  const auto before = fixture.texts(rows);
  fixture.reopen();
  EXPECT_EQ(fixture.texts(rows), before);
  // The document's row stays as well, whereas migrating the older file above emptied this table.
  EXPECT_EQ(count(fixture.db(), "SELECT count(*) FROM dated_docs"), 1);
}

// Opening a database never clears a stored amount, whatever its form: one that cannot be read
// again would be lost for good. Reading amounts again is the deadline refresh's.
TEST(Database, AmountsInEveryStoredFormStay) {
  testing::TestDatabase fixture;
  const auto& db = fixture.db();
  // Removing both markers lets a step that depends on them run again. The last insert gives each
  // bill's path a row in files, so these are bills whose document is still listed.
  ASSERT_TRUE(db.exec(R"SQL(
    DELETE FROM settings WHERE key IN ('amounts', 'amount forms');
    INSERT INTO deadlines (path, kind, date, what, created, amount) VALUES
      ('/comma.pdf', 'due', '2026-01-10', 'x', 1, '€98,40'),
      ('/thousands.pdf', 'due', '2026-01-10', 'x', 1, '€1,234'),
      ('/two-ways.pdf', 'due', '2026-01-10', 'x', 1, '€12,500'),
      ('/point.pdf', 'due', '2026-01-10', 'x', 1, '€1,234.56'),
      ('/rupees.pdf', 'due', '2026-01-10', 'x', 1, '₹1,23,456'),
      ('/written.pdf', 'due', '2026-01-10', 'x', 1, '1.234,56 R$');
    INSERT INTO files (path, name, ext, kind, category, size, modified, seen_at)
      SELECT path, 'x', 'pdf', 'pdf', 'Document', 1, 1, 1 FROM deadlines;
  )SQL"));
  const std::string amounts = "SELECT amount FROM deadlines ORDER BY id";
  const auto before = fixture.texts(amounts);
  // Called on the open connection, so only the migration itself can have changed the amounts
  // between the two reads.
  ASSERT_TRUE(migrate_database(db));
  EXPECT_EQ(fixture.texts(amounts), before);
}

TEST(Database, OneParameterStatements) {
  testing::TestDatabase fixture;
  const auto& db = fixture.db();
  auto changed = execute_with_text_param(db, "INSERT INTO never (key, created_at) VALUES (?1, 1)", "a|b");
  ASSERT_TRUE(changed.ok()) << changed.error().message;
  // The value is the number of rows changed.
  EXPECT_EQ(*changed, 1);
  EXPECT_EQ(*execute_with_string_param(db, "DELETE FROM never WHERE key = ?1", "a|b"), 1);
  // A statement that matches no row succeeds with 0; it is not an error.
  EXPECT_EQ(*execute_with_id_param(db, "DELETE FROM actions WHERE id = ?1", 7), 0);

  // SQLite would take the unbound ?2 as NULL without complaint, so a wrong number of parameters is
  // found only by comparing the counts.
  auto two = execute_with_text_param(db, "INSERT INTO never (key, created_at) VALUES (?1, ?2)", "x");
  ASSERT_FALSE(two.ok());
  EXPECT_EQ(two.error().message, "Wrong number of parameters passed to query. Got 1, needed 2");
  // This SQL is complete without a parameter and would insert 'y' if it ran, so the empty table
  // below shows that it was refused before running.
  auto none = execute_with_text_param(db, "INSERT INTO never (key, created_at) VALUES ('y', 1)", "x");
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error().message, "Wrong number of parameters passed to query. Got 1, needed 0");
  // The row "a|b" was deleted above, so any row left would come from one of the two refused
  // inserts.
  EXPECT_EQ(count(db, "SELECT count(*) FROM never"), 0);

  // A statement that gives back rows is refused here. A new database has the 'amounts' marker, so
  // this query does find a row.
  EXPECT_FALSE(execute_with_text_param(db, "SELECT key FROM settings WHERE key = ?1", "amounts").ok());
}

TEST(Database, UnopenableFileIsAnError) {
  testing::TempHome home;
  // A directory under the database's name cannot be opened as a file, whatever rights the test
  // runs with, which file permissions would not ensure.
  std::filesystem::create_directories(home.path("quorvel.db"));
  auto opened = open_database(home.path("quorvel.db"));
  ASSERT_FALSE(opened.ok());
  EXPECT_FALSE(opened.error().message.empty());
}

}  // namespace
}  // namespace quorvel
