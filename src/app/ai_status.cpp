#include "app/ai_status.h"

#include "app/json_or_null.h"

namespace quorvel {

nlohmann::ordered_json ai_status_to_json(const AiStatus& status) {
  return {{"available", status.available},
          {"reason", json_or_null(status.reason)},
          {"engine", json_or_null(status.engine)}};
}

AiStatus no_ai_engine() { return AiStatus{}; }

}  // namespace quorvel
