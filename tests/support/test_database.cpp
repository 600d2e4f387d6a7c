/*
 * Opens the database inside the object's own temporary home and turns each failure into an
 * exception, so a broken fixture stops the test.
 */
#include "support/test_database.h"

#include <stdexcept>

namespace quorvel::testing {

TestDatabase::TestDatabase() {
  std::filesystem::create_directories(home_.data_dir());
  reopen();
}

void TestDatabase::reopen() {
  // Assigning an empty Database first lets go of the old one before the same file is opened again.
  db_ = Database();
  auto opened = open_database(db_path());
  if (!opened) throw std::runtime_error("test database: " + opened.error().message);
  db_ = std::move(opened).value();
}

std::vector<std::string> TestDatabase::texts(const std::string& sql) const {
  std::vector<std::string> values;
  auto done = db_.for_each_row(sql, [&](const Statement& row) { values.push_back(row.text(0)); });
  if (!done) throw std::runtime_error("test database: " + done.error().message);
  return values;
}

}  // namespace quorvel::testing
