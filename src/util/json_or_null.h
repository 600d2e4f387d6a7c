// Optional fields of JSON records: the value, or null when absent.
#pragma once

#include <optional>

#include <nlohmann/json.hpp>

namespace quorvel {

template <typename T>
nlohmann::ordered_json json_or_null(const std::optional<T>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

}  // namespace quorvel
