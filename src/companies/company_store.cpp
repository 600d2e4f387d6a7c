/*
 * Reads and writes the stored facts about companies: aliases, the mark of a discovered one with
 * its kind, and the keys the user dismissed. Each function is a single statement, and errors come
 * back as a Status or Result.
 */
#include "companies/company_store.h"

#include "app/db/query.h"

namespace quorvel {

Status delete_company(const Database& db, std::string_view name) {
  return run_statement(db, "DELETE FROM companies WHERE name = ?1", name);
}

Status store_company_aliases(const Database& db, std::string_view name, std::string_view aliases) {
  return run_statement(db, "UPDATE companies SET aliases = ?2 WHERE name = ?1", name, aliases);
}

Status mark_company_discovered(const Database& db, std::string_view name, std::string_view kind_word) {
  // An update adds no row, so the company has to be recorded first. The mark is the text '1',
  // which the query below compares with.
  return run_statement(db, "UPDATE companies SET auto = '1', kind = ?2 WHERE name = ?1", name, kind_word);
}

Result<std::map<std::string, std::string>> load_discovered_company_kinds(const Database& db) {
  std::map<std::string, std::string> kinds;
  // A discovered company stored without a kind is read as "company".
  auto read = db.for_each_row("SELECT name, COALESCE(kind, 'company') FROM companies WHERE auto = '1'",
                              [&](const Statement& row) { kinds[row.text(0)] = row.text(1); });
  if (!read) return read.error();
  return kinds;
}

Status dismiss_company_key(const Database& db, std::string_view key) {
  // Dismissing a key that is already stored is ignored instead of failing.
  return run_statement(db, "INSERT OR IGNORE INTO company_dismissed (key) VALUES (?1)", key);
}

Result<KeySet> load_dismissed_company_keys(const Database& db) {
  KeySet keys;
  const Status read =
      db.for_each_row("SELECT key FROM company_dismissed", [&](const Statement& row) { keys.insert(row.text(0)); });
  if (!read.ok()) return read.error();
  return keys;
}

}  // namespace quorvel
