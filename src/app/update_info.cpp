#include "app/update_info.h"

namespace quorvel {
namespace {

nlohmann::ordered_json text_or_null(const std::optional<std::string>& text) {
  if (!text) return nullptr;
  return *text;
}

}  // namespace

nlohmann::ordered_json write_update_info_json(const UpdateInfo& info) {
  return nlohmann::ordered_json{{"version", info.version},
                                {"current", info.current},
                                {"notes", text_or_null(info.notes)},
                                {"date", text_or_null(info.date)}};
}

}  // namespace quorvel
