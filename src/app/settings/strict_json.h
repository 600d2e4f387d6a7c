// A strict JSON reader for records that must be rejected whole when they are not exactly right:
// one JSON value, nothing after it, and no key repeated within an object.
#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace quorvel {

std::optional<nlohmann::ordered_json> parse_strict_json(std::string_view text);

}  // namespace quorvel
