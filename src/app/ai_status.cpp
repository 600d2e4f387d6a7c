#include "app/ai_status.h"

namespace quorvel {
namespace {

nlohmann::ordered_json text_or_null(const std::optional<std::string>& text) {
  return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}

}  // namespace

nlohmann::ordered_json ai_status_to_json(const AiStatus& status) {
  return {{"available", status.available}, {"reason", text_or_null(status.reason)}, {"engine", text_or_null(status.engine)}};
}

AiStatus no_ai_engine() { return AiStatus{}; }

}  // namespace quorvel
