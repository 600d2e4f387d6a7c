// The client side of the local model server (the Ollama HTTP interface): the status probe that
// finds a usable model, the chosen engine, and the one chat call that asks for a JSON answer
// shaped by a schema. ModelClient is the process's one cache of the probe (600 s of uptime) and of
// the engine; start-up makes it and hands it to the callers. Its status lock is held for a whole
// probe and its engine lock is taken after it; it never takes the settings or database lock, so
// callers may hold those. Thread-safe.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "ai/answer_members.h"
#include "app/ai_status.h"
#include "platform/clock.h"

namespace quorvel {

struct AiEngine {
  std::string address;  // host:port as derived from OLLAMA_HOST, also the Host header
  std::string model;

  bool operator==(const AiEngine&) const = default;
};

class ModelClient {
 public:
  explicit ModelClient(const Clock& clock) : clock_(clock) {}

  // The cached status when it is at most 599 seconds old; otherwise asks the server for its models
  // (failures included, the answer is cached). Never fails.
  AiStatus probe_ai_status();

  // Probes (refreshing a stale status), then answers the engine the last asking probe chose.
  std::optional<AiEngine> current_engine();

 private:
  struct CachedStatus {
    AiStatus status;
    int64_t made_at = 0;
  };

  const Clock& clock_;
  std::mutex status_mutex_;
  std::optional<CachedStatus> cache_;
  std::mutex engine_mutex_;
  std::optional<AiEngine> engine_;
};

// OLLAMA_HOST without leading "http://" and trailing "/" when set, valid UTF-8 and not empty;
// otherwise "127.0.0.1:11434".
std::string model_server_address();

// The first candidate (server order) starting with the earliest preferred prefix; else the first
// candidate; none without candidates. Names containing "embed" are never candidates.
std::optional<std::string> choose_model(const std::vector<std::string>& names);

// The names in the server's model list (the body of its /api/tags answer), in server order: each
// entry's "name" that is a string; none for a body that is not such a list.
std::vector<std::string> listed_models(std::string_view body);

// The "name" of one entry of the server's model list when it is a string.
std::optional<std::string> model_name_of(const nlohmann::json& entry);

// Asks the model once with the fixed system prompt and the user text; the answer's
// message.content parsed as JSON, or none.
std::optional<ModelAnswer> chat_json(std::string_view address, std::string_view model, std::string_view user_text,
                                     nlohmann::json schema);

// The answer in the body of a chat reply: its message.content, a string, parsed as JSON; none when
// the body or the content is not that.
std::optional<ModelAnswer> chat_answer(std::string_view body);

// The chat request body: compact JSON, members in name order.
std::string chat_request_body(std::string_view model, std::string_view user_text, nlohmann::json schema);

// "- folder" lines joined by line feeds, none after the last.
std::string folder_lines(const std::vector<std::string>& folders);

// The texts as a JSON array of strings, in order.
nlohmann::json json_string_array(const std::vector<std::string_view>& texts);

}  // namespace quorvel
