// The tables of quorvel.db, in the order they are created, split into the batches that opening runs.
#include "app/db/schema_sql.h"

namespace quorvel::schema {

const char* const kFirstBatch = R"SQL(
CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS files (
  id INTEGER PRIMARY KEY,
  path TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL,
  ext TEXT NOT NULL,
  kind TEXT NOT NULL,
  category TEXT NOT NULL,
  vendor TEXT,
  project TEXT,
  size INTEGER NOT NULL,
  modified INTEGER NOT NULL,
  hash TEXT,
  text TEXT,
  seen_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS files_size ON files(size);
CREATE VIRTUAL TABLE IF NOT EXISTS files_fts USING fts5(
  name, category, vendor, project, text, path,
  tokenize = 'unicode61 remove_diacritics 2'
);
CREATE TABLE IF NOT EXISTS proposals (
  id TEXT PRIMARY KEY,
  kind TEXT NOT NULL,
  src TEXT NOT NULL,
  name TEXT NOT NULL,
  dest_dir TEXT NOT NULL,
  new_name TEXT,
  category TEXT NOT NULL,
  file_kind TEXT NOT NULL,
  reasons TEXT NOT NULL,
  confidence INTEGER NOT NULL,
  status TEXT NOT NULL,
  size INTEGER NOT NULL,
  created_at INTEGER NOT NULL,
  pref_key TEXT NOT NULL,
  duplicate_of TEXT,
  error TEXT
);
CREATE INDEX IF NOT EXISTS proposals_status ON proposals(status);
CREATE INDEX IF NOT EXISTS proposals_src ON proposals(src);
CREATE TABLE IF NOT EXISTS sessions (
  id TEXT PRIMARY KEY,
  kind TEXT NOT NULL,
  label TEXT NOT NULL,
  started_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS actions (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  session_id TEXT NOT NULL,
  proposal_id TEXT,
  kind TEXT NOT NULL,
  src TEXT NOT NULL,
  dst TEXT NOT NULL,
  category TEXT NOT NULL,
  size INTEGER NOT NULL,
  created_dirs TEXT NOT NULL,
  at INTEGER NOT NULL,
  reverted_at INTEGER
);
CREATE INDEX IF NOT EXISTS actions_session ON actions(session_id);
CREATE TABLE IF NOT EXISTS preferences (
  id INTEGER PRIMARY KEY,
  key TEXT NOT NULL,
  dest TEXT NOT NULL,
  hits INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  UNIQUE(key, dest)
);
CREATE TABLE IF NOT EXISTS feedback (
  id INTEGER PRIMARY KEY,
  proposal_id TEXT,
  kind TEXT NOT NULL,
  key TEXT NOT NULL,
  dest TEXT NOT NULL,
  at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS folder_choices (path TEXT PRIMARY KEY, choice TEXT NOT NULL, created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS companies (name TEXT PRIMARY KEY, path TEXT NOT NULL, created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS company_dismissed (key TEXT PRIMARY KEY);
CREATE TABLE IF NOT EXISTS never (key TEXT PRIMARY KEY, created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS habits (key TEXT PRIMARY KEY, created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS ai_hints (
  path TEXT PRIMARY KEY,
  modified INTEGER NOT NULL,
  folder TEXT NOT NULL,
  what TEXT NOT NULL,
  high INTEGER NOT NULL,
  at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS businesses (key TEXT PRIMARY KEY, own INTEGER NOT NULL, created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS pattern_dismissed (key TEXT NOT NULL, dest TEXT NOT NULL, PRIMARY KEY (key, dest));
CREATE TABLE IF NOT EXISTS rules (
  id INTEGER PRIMARY KEY,
  text TEXT NOT NULL,
  keyword TEXT NOT NULL,
  dest TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
)SQL";

const char* const kSecondBatch = R"SQL(
CREATE INDEX IF NOT EXISTS feedback_key_dest ON feedback(key, dest);
CREATE TABLE IF NOT EXISTS confirmed_destinations (key TEXT PRIMARY KEY, dest TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS learning_checkpoints (
  key TEXT,
  dest TEXT,
  feedback_id INTEGER NOT NULL,
  PRIMARY KEY(key, dest)
);
CREATE TABLE IF NOT EXISTS learning_examples (
  key TEXT NOT NULL,
  dest TEXT NOT NULL,
  src TEXT NOT NULL,
  name TEXT NOT NULL,
  PRIMARY KEY(key, src)
);
INSERT OR IGNORE INTO learning_examples (key, dest, src, name)
  SELECT f.key, f.dest, p.src, p.name
  FROM feedback f JOIN proposals p ON p.id = f.proposal_id
  WHERE f.kind IN ('correct', 'approve')
  ORDER BY f.id DESC;
CREATE TABLE IF NOT EXISTS context_events (id TEXT PRIMARY KEY, title TEXT NOT NULL, starts INTEGER NOT NULL);
)SQL";

const char* const kThirdBatch = R"SQL(
CREATE TABLE IF NOT EXISTS deadlines (
  id INTEGER PRIMARY KEY,
  path TEXT NOT NULL,
  kind TEXT NOT NULL,
  date TEXT NOT NULL,
  what TEXT NOT NULL,
  dismissed INTEGER NOT NULL DEFAULT 0,
  reminded TEXT NOT NULL DEFAULT '',
  created INTEGER NOT NULL,
  fingerprint TEXT,
  size INTEGER,
  missing_since INTEGER,
  looked_at INTEGER,
  amount TEXT,
  party TEXT,
  reference TEXT,
  details TEXT,
  file_name TEXT,
  paid_by TEXT,
  paid_at INTEGER,
  UNIQUE(path, kind, date)
);
CREATE TABLE IF NOT EXISTS dated_docs (path TEXT PRIMARY KEY, size INTEGER NOT NULL, modified INTEGER NOT NULL);
)SQL";

// Newest-first listings of indexed files (search without words, related files) read this index
// instead of sorting the whole table. Ties keep the table's row order, as the sort before it did;
// category and kind ride along so that filters are checked without reading the rows.
const char* const kFilesByModified =
    "CREATE INDEX IF NOT EXISTS files_modified ON files(modified DESC, id, category, kind)";

// Added later: the journal of file operations other than a proposal's move (each row written
// before the operation touches the disk, settled at start-up) and what a proposal's source was when
// it was planned, checked again before it moves.
const char* const kCrashJournal = R"SQL(
CREATE TABLE IF NOT EXISTS file_intents (
  id INTEGER PRIMARY KEY,
  kind TEXT NOT NULL,
  session_id TEXT NOT NULL,
  action_id INTEGER,
  src TEXT NOT NULL,
  item TEXT NOT NULL,
  folder TEXT NOT NULL,
  device INTEGER NOT NULL,
  inode INTEGER NOT NULL,
  category TEXT NOT NULL,
  size INTEGER NOT NULL,
  created_dirs TEXT NOT NULL,
  note TEXT,
  one INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS planned_sources (
  proposal_id TEXT PRIMARY KEY,
  real_parent TEXT NOT NULL,
  device INTEGER NOT NULL,
  inode INTEGER NOT NULL,
  size INTEGER NOT NULL,
  modified INTEGER NOT NULL,
  folder INTEGER NOT NULL
);
)SQL";

// Added later: why a proposal waits for the user whatever its confidence, as the words of its
// asking reasons joined by ",".
const char* const kProposalAsking =
    "CREATE TABLE IF NOT EXISTS proposal_asking (proposal_id TEXT PRIMARY KEY, reasons TEXT NOT NULL)";

// A proposal's move was once journalled in a table of its own, `move_intents` (made on first
// use, so it may be missing); its pending rows join `file_intents`, without the size and time that
// only later rows carry, and the old table goes.
const char* const kMoveIntentsIntoFileIntents = R"SQL(
CREATE TABLE IF NOT EXISTS move_intents (
  proposal_id TEXT PRIMARY KEY,
  session_id TEXT NOT NULL,
  session_kind TEXT NOT NULL,
  src TEXT NOT NULL,
  dest_dir TEXT NOT NULL,
  device INTEGER NOT NULL,
  inode INTEGER NOT NULL
);
INSERT INTO file_intents (kind, session_id, src, item, folder, device, inode, category, size, created_dirs, one,
                          proposal_id)
  SELECT 'move', session_id, src, src, dest_dir, device, inode, '', 0, '[]', 0, proposal_id FROM move_intents
   ORDER BY rowid;
DROP TABLE move_intents;
)SQL";

const char* const kCreateWaiting =
    "CREATE TABLE IF NOT EXISTS waiting (path TEXT PRIMARY KEY, name TEXT NOT NULL, kind TEXT NOT NULL, "
    "reason TEXT NOT NULL, other TEXT, until INTEGER, since INTEGER NOT NULL)";

// The documents a user kept a bill open for when it looked paid by them: never asked again.
const char* const kCreateKeptOpen =
    "CREATE TABLE IF NOT EXISTS kept_open (deadline_id INTEGER NOT NULL, document TEXT NOT NULL, "
    "UNIQUE(deadline_id, document))";

const char* const kCreateArrivals =
    "CREATE TABLE IF NOT EXISTS arrivals (path TEXT PRIMARY KEY, size INTEGER NOT NULL, first_seen INTEGER NOT NULL)";

const std::vector<ColumnCheck>& text_columns_added_later() {
  static const std::vector<ColumnCheck> columns = {
      {"proposals", "qualifier", "TEXT"}, {"actions", "note", "TEXT"},      {"companies", "auto", "TEXT"},
      {"companies", "kind", "TEXT"},      {"companies", "aliases", "TEXT"},
  };
  return columns;
}

const std::vector<ColumnCheck>& deadline_columns_added_later() {
  static const std::vector<ColumnCheck> columns = {
      {"deadlines", "fingerprint", "TEXT"},     {"deadlines", "size", "INTEGER"},
      {"deadlines", "missing_since", "INTEGER"}, {"deadlines", "looked_at", "INTEGER"},
      {"deadlines", "amount", "TEXT"},          {"deadlines", "party", "TEXT"},
      {"deadlines", "reference", "TEXT"},       {"deadlines", "details", "TEXT"},
      {"deadlines", "file_name", "TEXT"},       {"deadlines", "paid_by", "TEXT"},
      {"deadlines", "paid_at", "INTEGER"},      {"deadlines", "looks_paid_by", "TEXT"},
  };
  return columns;
}

// What identifies a copied file (a copy to another file system keeps size and modification time
// but not the inode), and the proposal whose move a row journals.
const std::vector<ColumnCheck>& journal_columns_added_later() {
  static const std::vector<ColumnCheck> columns = {
      {"file_intents", "proposal_id", "TEXT"},
      {"file_intents", "item_size", "INTEGER NOT NULL DEFAULT 0"},
      {"file_intents", "modified", "INTEGER NOT NULL DEFAULT 0"},
      {"file_intents", "at", "INTEGER NOT NULL DEFAULT 0"},
      // The item an action left at its dst, so that its undo moves that item and no other.
      {"actions", "item_device", "INTEGER"},
      {"actions", "item_inode", "INTEGER"},
      {"actions", "item_size", "INTEGER"},
      {"actions", "item_modified", "INTEGER"},
  };
  return columns;
}

const std::vector<ColumnCheck>& rule_columns_added_later() {
  static const std::vector<ColumnCheck> columns = {{"rules", "kind", "TEXT NOT NULL DEFAULT ''"}};
  return columns;
}

// Who chose a proposal's destination: the user's rule (its id), or the user by correcting it.
const std::vector<ColumnCheck>& proposal_columns_added_later() {
  static const std::vector<ColumnCheck> columns = {
      {"proposals", "rule_id", "INTEGER"},
      {"proposals", "user_chose", "INTEGER NOT NULL DEFAULT 0"},
  };
  return columns;
}

// Corrections made before the fact had a column of its own were told only by their shown sentence;
// read once so that they keep the user's choice.
const char* const kUserChoseFromReasons =
    "UPDATE proposals SET user_chose = 1 WHERE confidence = 100 AND reasons LIKE '%\"You chose this destination\"%'";

}  // namespace quorvel::schema
