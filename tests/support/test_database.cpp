#include "support/test_database.h"

#include <stdexcept>

namespace quorvel::testing {

TestDatabase::TestDatabase() {
  std::filesystem::create_directories(home_.data_dir());
  reopen();
}

void TestDatabase::reopen() {
  db_ = Database();
  auto opened = open_database(db_path());
  if (!opened) throw std::runtime_error("test database: " + opened.error().message);
  db_ = std::move(opened).value();
}

}  // namespace quorvel::testing
