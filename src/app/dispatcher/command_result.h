// What a command body gives back: its result as JSON, or a CommandError whose text (the message,
// then ": " and each cause in order) the page shows as the error.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/result.h"

namespace quorvel {

struct CommandError {
  std::string message;
  std::vector<std::string> causes{};
  // The call's arguments were wrong; the work never started.
  bool bad_arguments = false;

  std::string text() const;
};

// A refusal of the caller's arguments, answered like the frame's own argument errors (400).
inline CommandError argument_error(std::string message) { return CommandError{std::move(message), {}, true}; }

class CommandResult {
 public:
  CommandResult(nlohmann::ordered_json value) : data_(std::move(value)) {}
  // A command that returns nothing answers null.
  CommandResult(std::nullptr_t) : data_(nlohmann::ordered_json(nullptr)) {}
  CommandResult(CommandError error) : data_(std::move(error)) {}
  // A lower layer's failure or refusal, passed up as its sentence.
  CommandResult(const Error& error) : data_(CommandError{error.message, {}, error.kind == ErrorKind::refused}) {}

  bool ok() const { return data_.index() == 0; }
  nlohmann::ordered_json& value() { return std::get<0>(data_); }
  const CommandError& error() const { return std::get<1>(data_); }

 private:
  std::variant<nlohmann::ordered_json, CommandError> data_;
};

}  // namespace quorvel
