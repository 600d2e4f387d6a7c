/*
 * Builds the reply's JSON key by key, so the ordered type keeps message, view and query in that
 * sequence.
 */
#include "search/intent/ask_reply.h"

#include <nlohmann/json.hpp>

namespace quorvel {

nlohmann::ordered_json ask_reply_to_json(const AskReply& reply) {
  nlohmann::ordered_json json;
  json["message"] = reply.message;
  json["view"] = reply.view ? nlohmann::ordered_json(*reply.view) : nullptr;
  json["query"] = reply.query ? nlohmann::ordered_json(*reply.query) : nullptr;
  return json;
}

}  // namespace quorvel
