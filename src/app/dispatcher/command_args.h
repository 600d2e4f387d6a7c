// Reading a command's arguments from its JSON arguments object, by camelCase key. ArgReader<T>
// reads one present, non-null value of type T; a module whose command takes a record adds an
// ArgReader specialisation for it beside the record's own reader. Keys a command does not
// declare are ignored; texts are taken as they are.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/result.h"

namespace quorvel {

// ArgReader<T>::read(value) -> Result<T>; the error is the JSON reader's description of the
// mismatch, e.g. "invalid type: null, expected a string".
template <typename T>
struct ArgReader;

template <>
struct ArgReader<std::string> {
  static Result<std::string> read(nlohmann::ordered_json& value);
};
template <>
struct ArgReader<bool> {
  static Result<bool> read(nlohmann::ordered_json& value);
};
template <>
struct ArgReader<int64_t> {
  static Result<int64_t> read(nlohmann::ordered_json& value);
};
template <>
struct ArgReader<double> {
  static Result<double> read(nlohmann::ordered_json& value);
};

// A path the caller names on disk, used as sent (no "~" expansion). It must be absolute: a
// relative one would be resolved against the process's working folder, a place nobody chose.
// And it holds no NUL, past which the system would not read.
struct AbsolutePath {
  std::string text;
};
template <>
struct ArgReader<AbsolutePath> {
  static Result<AbsolutePath> read(nlohmann::ordered_json& value);
};
// The texts of the paths, in order.
std::vector<std::string> path_texts(const std::vector<AbsolutePath>& paths);
// Why a text cannot be an AbsolutePath ("paths must be absolute", "paths can't contain a NUL
// character"); none when it can. For readers of records that hold paths.
std::optional<std::string> absolute_path_fault(std::string_view text);

// A list of values each read by its own reader; the first that cannot be read fails the list.
template <typename T>
struct ArgReader<std::vector<T>> {
  static Result<std::vector<T>> read(nlohmann::ordered_json& value);
};

// "invalid type: <what the value is>, expected <expected>".
std::string json_type_mismatch(const nlohmann::ordered_json& value, std::string_view expected);

template <typename T>
Result<std::vector<T>> ArgReader<std::vector<T>>::read(nlohmann::ordered_json& value) {
  if (!value.is_array()) return fail(json_type_mismatch(value, "a sequence"));
  std::vector<T> items;
  items.reserve(value.size());
  for (auto& item : value) {
    auto read = ArgReader<T>::read(item);
    if (!read) return read.error();
    items.push_back(std::move(read).value());
  }
  return items;
}

// The detail of a folder argument that is neither absolute nor begins with "~".
inline constexpr std::string_view kRelativeFolderPaths = "folder paths must be absolute";

// "invalid args `<key>` for command `<command>`: <detail>".
std::string invalid_args_text(std::string_view command, std::string_view key, std::string_view detail);
// "command <command> missing required key <key>".
std::string missing_key_text(std::string_view command, std::string_view key);

template <typename T>
struct is_optional_arg : std::false_type {};
template <typename T>
struct is_optional_arg<std::optional<T>> : std::true_type {};

// Reads the argument under `key` into `out`; answers the failure text, or nothing.
// A std::optional argument that is missing or null is "not given"; for any other type a
// missing key and a wrong type (null included) fail.
template <typename T>
std::optional<std::string> read_command_arg(std::string_view command, std::string_view key,
                                            nlohmann::ordered_json& args, T& out) {
  const auto found = args.find(key);
  const bool absent = found == args.end();
  if constexpr (is_optional_arg<T>::value) {
    if (absent || found->is_null()) {
      out.reset();
      return std::nullopt;
    }
    auto read = ArgReader<typename T::value_type>::read(*found);
    if (!read) return invalid_args_text(command, key, read.error().message);
    out = std::move(read).value();
  } else {
    if (absent) return invalid_args_text(command, key, missing_key_text(command, key));
    auto read = ArgReader<T>::read(*found);
    if (!read) return invalid_args_text(command, key, read.error().message);
    out = std::move(read).value();
  }
  return std::nullopt;
}

}  // namespace quorvel
