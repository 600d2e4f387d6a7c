/*
 * Keeps one settings row per archive with the path inside the key, so listing the keys that share
 * the prefix and cutting it off gives the paths back.
 */
#include "lifeadmin/tax/unfinished_packs.h"

#include <string>

#include "app/db/markers.h"

namespace quorvel {
namespace {

// One marker per archive, so packs written at the same time keep their own records.
constexpr std::string_view kKeyPrefix = "tax pack being written: ";

std::string marker_key(const std::filesystem::path& archive) { return std::string(kKeyPrefix) + archive.native(); }

}  // namespace

Status note_unfinished_pack(const Database& db, const std::filesystem::path& archive) {
  return save_setting_value(db, marker_key(archive), "");
}

// A failed delete is ignored; the record then stays and unfinished_packs still lists it.
void forget_unfinished_pack(const Database& db, const std::filesystem::path& archive) {
  (void)delete_settings_value(db, marker_key(archive));
}

std::vector<std::filesystem::path> unfinished_packs(const Database& db) {
  std::vector<std::filesystem::path> archives;
  // SQLite's substr counts from 1, so the path starts at the prefix length plus 1.
  auto stmt = db.prepare("SELECT substr(key, length(?1) + 1) FROM settings WHERE substr(key, 1, length(?1)) = ?1");
  if (!stmt) return archives;
  stmt->bind(1, kKeyPrefix);
  // A failing step ends the loop as the last row does, keeping the paths read so far.
  for (auto row = stmt->step(); row && *row; row = stmt->step()) archives.emplace_back(stmt->text(0));
  return archives;
}

}  // namespace quorvel
