// AskReply: the answer to a typed request, telling the page what to say and which view to open
// ("search", "review", "history" or none). Plain data, written by the typed-request handler.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace quorvel {

struct AskReply {
  std::string message;
  std::optional<std::string> view;
  std::optional<std::string> query;  // the words to search for, with view "search" only
  bool operator==(const AskReply&) const = default;
};

// {"message", "view", "query"}, nulls written.
nlohmann::ordered_json ask_reply_to_json(const AskReply& reply);

}  // namespace quorvel
