/*
 * Finds a usable model on the server and carries one chat question to it. A probe reads the
 * address from the environment, fetches the model list, picks a name and stores status and engine
 * together; current_engine goes through the same probe, so both follow one cache. Chatting needs
 * no ModelClient: chat_json takes address and model from its caller, builds the request and
 * unpacks the reply. Unreadable JSON becomes an empty result, not an exception.
 */
#include "ai/model_client.h"

#include <cstdlib>

#include "ai/http_exchange.h"
#include "ai/model_texts.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

// Compared with <=, so an answer aged 599 is still used and one aged 600 is not.
constexpr int64_t kStatusFreshSeconds = 599;
constexpr uint64_t kTagsReadLimit = 2;
constexpr uint64_t kChatReadLimit = 90;

}  // namespace

AiStatus ModelClient::probe_ai_status() {
  // Held across the request, so callers arriving meanwhile wait and then read the fresh cache
  // instead of each asking the server.
  std::lock_guard status_lock(status_mutex_);
  const int64_t now = clock_.uptime_seconds();
  if (cache_ && now - cache_->made_at <= kStatusFreshSeconds) return cache_->status;

  const std::string address = model_server_address();
  const auto list = http_request(address, "GET", "/api/tags", "", kTagsReadLimit);
  // A failed request is treated as an empty list, which leads to the no-engine branch below.
  const auto model = choose_model(list ? listed_models(*list) : std::vector<std::string>{});
  AiStatus status;
  {
    // Taken only after the request has ended, so the engine lock is never held during network
    // traffic.
    std::lock_guard engine_lock(engine_mutex_);
    if (model) {
      status = AiStatus{true, std::nullopt, std::string(kEngineLabelPrefix) + *model};
      engine_ = AiEngine{address, *model};
    } else {
      status = no_ai_engine();
      engine_.reset();
    }
  }
  // now was read before the request, so the time spent waiting counts towards the age.
  cache_ = CachedStatus{status, now};
  return status;
}

std::optional<AiEngine> ModelClient::current_engine() {
  (void)probe_ai_status();
  // Must come after the probe has returned: the probe locks this same non-recursive mutex, so
  // locking first would deadlock.
  std::lock_guard engine_lock(engine_mutex_);
  return engine_;
}

std::string model_server_address() {
  const char* value = std::getenv("OLLAMA_HOST");
  if (value == nullptr || *value == '\0' || !utf8::is_valid(value)) return "127.0.0.1:11434";
  std::string_view address = value;
  while (address.starts_with("http://")) address.remove_prefix(7);
  while (address.ends_with('/')) address.remove_suffix(1);
  // Copied because the view points into the environment, which a later setenv may change.
  return std::string(address);
}

std::optional<std::string> choose_model(const std::vector<std::string>& names) {
  std::vector<std::string> candidates;
  for (const auto& name : names) {
    if (name.find("embed") == std::string::npos) candidates.push_back(name);
  }
  // Prefixes form the outer loop, so preference beats server order: with "mistral:7b" listed
  // before "qwen2.5:7b-instruct", the second is chosen.
  for (const std::string_view prefix : kPreferredModels) {
    for (const auto& candidate : candidates) {
      if (candidate.starts_with(prefix)) return candidate;
    }
  }
  if (candidates.empty()) return std::nullopt;
  return candidates.front();
}

std::vector<std::string> listed_models(std::string_view body) {
  std::vector<std::string> names;
  // The false turns exceptions off; bad JSON comes back as a discarded value.
  const auto parsed = nlohmann::json::parse(body, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return names;
  const auto models = parsed.find("models");
  if (models == parsed.end() || !models->is_array()) return names;
  for (const auto& entry : *models) {
    if (auto name = model_name_of(entry)) names.push_back(std::move(*name));
  }
  return names;
}

std::optional<std::string> model_name_of(const nlohmann::json& entry) {
  if (!entry.is_object()) return std::nullopt;
  const auto name = entry.find("name");
  if (name == entry.end() || !name->is_string()) return std::nullopt;
  return name->get<std::string>();
}

std::string chat_request_body(std::string_view model, std::string_view user_text, nlohmann::json schema) {
  nlohmann::json request;
  request["format"] = std::move(schema);
  request["messages"] = nlohmann::json::array({
      {{"content", kModelSystemPrompt}, {"role", "system"}},
      {{"content", user_text}, {"role", "user"}},
  });
  request["model"] = model;
  request["options"] = {{"temperature", 0}};
  // Makes the reply one JSON object, which chat_answer parses in a single call.
  request["stream"] = false;
  // With the replace handler, invalid UTF-8 in the user text becomes U+FFFD; the default handler
  // would throw.
  return request.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<ModelAnswer> chat_json(std::string_view address, std::string_view model, std::string_view user_text,
                                     nlohmann::json schema) {
  const auto body =
      http_request(address, "POST", "/api/chat", chat_request_body(model, user_text, std::move(schema)), kChatReadLimit);
  if (!body) return std::nullopt;
  return chat_answer(*body);
}

std::optional<ModelAnswer> chat_answer(std::string_view body) {
  const auto answer = nlohmann::json::parse(body, nullptr, false);
  if (answer.is_discarded() || !answer.is_object()) return std::nullopt;
  const auto message = answer.find("message");
  if (message == answer.end() || !message->is_object()) return std::nullopt;
  const auto content = message->find("content");
  if (content == message->end() || !content->is_string()) return std::nullopt;
  // JSON within JSON: the content is a string that is parsed a second time as the model's own
  // answer.
  return parse_model_answer(content->get_ref<const std::string&>());
}

std::string folder_lines(const std::vector<std::string>& folders) {
  std::string lines;
  for (const auto& folder : folders) {
    if (!lines.empty()) lines += '\n';
    lines += "- " + folder;
  }
  return lines;
}

nlohmann::json json_string_array(const std::vector<std::string_view>& texts) {
  // Made an array explicitly, since a default value is null and an empty list would then dump as
  // null, not [].
  nlohmann::json array = nlohmann::json::array();
  for (const auto text : texts) array.push_back(text);
  return array;
}

}  // namespace quorvel
