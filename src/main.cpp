// Quorvel's process entry. For now it prepares the data folder, log, database and settings and
// says where they are.
#include <cstdio>

#include "app/app_state.h"
#include "app/build_info.h"
#include "app/db/database.h"
#include "app/home_path.h"
#include "app/log/app_log.h"
#include "app/log/crash_record.h"

int main() {
  using namespace quorvel;
  const auto data_dir = app_data_dir();
  if (auto created = create_app_data_dir(data_dir); !created) {
    std::fprintf(stderr, "Failed to setup app: %s\n", created.error().message.c_str());
    return 101;
  }
  set_log_path(data_dir / "quorvel.log");
  set_app_version(std::string(quorvel_version()));
  set_crash_path(data_dir / "last-crash.txt");
  write_app_log("started");
  auto db = open_database(data_dir / "quorvel.db");
  if (!db) {
    std::fprintf(stderr, "Failed to setup app: %s\n", db.error().message.c_str());
    return 101;
  }
  auto settings = load_settings(*db, home_dir_or_root());
  if (!settings) {
    std::fprintf(stderr, "Failed to setup app: %s\n", settings.error().message.c_str());
    return 101;
  }
  std::printf("Quorvel %s: data folder %s\n", std::string(quorvel_version()).c_str(), data_dir.c_str());
  return 0;
}
