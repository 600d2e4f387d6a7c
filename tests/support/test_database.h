// TestDatabase: a temporary home with a database opened through the real schema and migrations,
// the fixture every test that needs tables starts from.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/db/database.h"
#include "support/temp_home.h"

namespace quorvel::testing {

class TestDatabase {
 public:
  TestDatabase();
  const TempHome& home() const { return home_; }
  const Database& db() const { return db_; }
  Database& db() { return db_; }
  std::filesystem::path db_path() const { return home_.data_dir() / "quorvel.db"; }
  // Closes and reopens the database file (to check what a later start sees).
  void reopen();
  // The first column of every row the query gives, as texts (to check what was stored).
  std::vector<std::string> texts(const std::string& sql) const;

 private:
  TempHome home_;
  Database db_;
};

}  // namespace quorvel::testing
