// AiStatus: whether an on-device AI engine can be used for suggestions and rule sentences, and
// which one; what the preferences show. The probe that fills it is a service hook (services.h);
// until the local model support is wired in, the hook answers no_ai_engine. Plain data.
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
