/*
 * Turns an AiStatus into JSON for display, with its members in the order written here, and builds
 * the status that says no engine can be used.
 */
#include "app/ai_status.h"

#include "util/json_or_null.h"

namespace quorvel {

nlohmann::ordered_json ai_status_to_json(const AiStatus& status) {
  return {{"available", status.available},
          {"reason", json_or_null(status.reason)},
          {"engine", json_or_null(status.engine)}};
}

const std::string_view kNoModelReason =
    "No local model server is running or reachable"
    " \u2014 install the free Ollama app, start it with \u201collama serve\u201d and pull a small model"
    " (e.g. \u201collama pull llama3.2:3b\u201d)";

// Positional: the values follow AiStatus's member order.
AiStatus no_ai_engine() { return AiStatus{false, std::string(kNoModelReason), std::nullopt}; }

}  // namespace quorvel
