/*
 * Turns an update record into JSON for the interface; ordered_json keeps the keys as written here,
 * where plain json would sort them.
 */
#include "app/update_info.h"

#include "util/json_or_null.h"

namespace quorvel {

nlohmann::ordered_json write_update_info_json(const UpdateInfo& info) {
  return nlohmann::ordered_json{{"version", info.version},
                                {"current", info.current},
                                {"notes", json_or_null(info.notes)},
                                {"date", json_or_null(info.date)}};
}

}  // namespace quorvel
