// AiStatus: whether an on-device AI engine can be used for suggestions and rule sentences, and
// which one; what the preferences show. The local model client's probe fills it; no_ai_engine is
// its answer whenever none can be used. Plain data.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace quorvel {

// Why no engine can be used, shown whenever none can.
extern const std::string_view kNoModelReason;

struct AiStatus {
  bool available = false;
  std::optional<std::string> reason;  // why no engine can be used
  std::optional<std::string> engine;  // the engine that would be used

  bool operator==(const AiStatus&) const = default;
};

// {"available", "reason", "engine"}, absent texts as null.
nlohmann::ordered_json ai_status_to_json(const AiStatus& status);

// No engine can be used: available false, the reason text that says how to get one, no engine.
AiStatus no_ai_engine();

}  // namespace quorvel
