// What the page sends with a problem report, a crash report or feedback (the `report` argument
// of send_report), how it is read, and the rules that tidy it before it is sent. Pure; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "app/dispatcher/command_args.h"
#include "platform/result.h"

namespace quorvel {

struct ReportInput {
  std::string kind;  // "crash", "feedback" or "problem"; anything else counts as "problem"
  std::string message;
  std::optional<std::string> email;
  bool includeLog = false;
  std::optional<std::string> mood;     // "love", "ok" or "bad"; anything else is dropped
  std::optional<std::string> details;  // the title and error text of what failed
};

// Reads the record by its exact keys (others are ignored); `kind`, `message` and `includeLog`
// are required, the rest may be missing or null. The error describes the mismatch the way the
// command's argument errors do ("invalid type: …, expected struct ReportInput").
Result<ReportInput> read_report_input(const nlohmann::ordered_json& value);

template <>
struct ArgReader<ReportInput> {
  static Result<ReportInput> read(nlohmann::ordered_json& value) { return read_report_input(value); }
};

// "Please write a few words" (feedback) or "Please describe what happened" (others) for a
// report with only white space in its message, no details beyond white space and no mood at
// all; none for a report that says something.
std::optional<std::string> blank_report_message(const ReportInput& input);

// The kind when it is one of the three, else "problem".
std::string normalised_kind(std::string_view kind);
// The mood when it is one of the three, else none.
std::optional<std::string> normalised_mood(const std::optional<std::string>& mood);

}  // namespace quorvel
