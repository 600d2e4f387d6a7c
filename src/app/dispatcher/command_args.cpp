/*
 * Turns JSON values into typed command arguments and words the failures. Each reader tests the
 * JSON type first and describes a mismatch through json_type_mismatch; read_command_arg in the
 * header then wraps that detail with the key and the command. The path reader builds on the string
 * reader and adds its own checks.
 */
#include "app/dispatcher/command_args.h"

#include <limits>

#include <fmt/format.h>

namespace quorvel {
namespace {

std::string unexpected_text(const nlohmann::ordered_json& value) {
  using Type = nlohmann::ordered_json::value_t;
  switch (value.type()) {
    case Type::null:
      return "null";
    case Type::boolean:
      return fmt::format("boolean `{}`", value.get<bool>());
    case Type::number_integer:
      return fmt::format("integer `{}`", value.get<int64_t>());
    case Type::number_unsigned:
      return fmt::format("integer `{}`", value.get<uint64_t>());
    case Type::number_float:
      return fmt::format("floating point `{}`", value.get<double>());
    case Type::string:
      // dump adds the quotes and escapes. The replace handler matters for text that isn't valid
      // UTF-8: the default one would throw while the error is being built.
      return "string " + value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    case Type::array:
      return "sequence";
    case Type::object:
      return "map";
    default:
      return "value";
  }
}

}  // namespace

std::string json_type_mismatch(const nlohmann::ordered_json& value, std::string_view expected) {
  return "invalid type: " + unexpected_text(value) + ", expected " + std::string(expected);
}

std::string invalid_args_text(std::string_view command, std::string_view key, std::string_view detail) {
  return fmt::format("invalid args `{}` for command `{}`: {}", key, command, detail);
}

std::string missing_key_text(std::string_view command, std::string_view key) {
  return fmt::format("command {} missing required key {}", command, key);
}

Result<std::string> ArgReader<std::string>::read(nlohmann::ordered_json& value) {
  if (!value.is_string()) return fail(json_type_mismatch(value, "a string"));
  // Moves the text out of the arguments object, so the same value must not be read a second time.
  return std::move(value.get_ref<std::string&>());
}

Result<bool> ArgReader<bool>::read(nlohmann::ordered_json& value) {
  if (!value.is_boolean()) return fail(json_type_mismatch(value, "a boolean"));
  return value.get<bool>();
}

Result<int64_t> ArgReader<int64_t>::read(nlohmann::ordered_json& value) {
  // The parser stores non-negative integers as unsigned, and is_number_integer accepts those too.
  // This branch must come first, or 9223372036854775808 would be converted to a negative number
  // instead of refused.
  if (value.is_number_unsigned()) {
    const uint64_t number = value.get<uint64_t>();
    if (number > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      return fail(fmt::format("invalid value: integer `{}`, expected i64", number));
    }
    return static_cast<int64_t>(number);
  }
  if (!value.is_number_integer()) return fail(json_type_mismatch(value, "i64"));
  return value.get<int64_t>();
}

Result<double> ArgReader<double>::read(nlohmann::ordered_json& value) {
  // Integers are accepted as well, so 1 reads as 1.0; beyond 2^53 a whole number may be rounded.
  if (!value.is_number()) return fail(json_type_mismatch(value, "f64"));
  return value.get<double>();
}

std::vector<std::string> path_texts(const std::vector<AbsolutePath>& paths) {
  std::vector<std::string> texts;
  texts.reserve(paths.size());
  for (const AbsolutePath& path : paths) texts.push_back(path.text);
  return texts;
}

std::optional<std::string> absolute_path_fault(std::string_view text) {
  // Empty text fails here too. This test comes first, so a relative path holding a NUL is reported
  // as not absolute.
  if (!text.starts_with('/')) return "paths must be absolute";
  if (text.find('\0') != std::string_view::npos) return "paths can't contain a NUL character";
  return std::nullopt;
}

Result<AbsolutePath> ArgReader<AbsolutePath>::read(nlohmann::ordered_json& value) {
  auto text = ArgReader<std::string>::read(value);
  if (!text) return text.error();
  if (auto fault = absolute_path_fault(*text)) return fail(std::move(*fault));
  return AbsolutePath{std::move(text).value()};
}

}  // namespace quorvel
