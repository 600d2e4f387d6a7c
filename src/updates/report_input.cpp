/*
 * Reads a report from JSON into a ReportInput and holds the rules for blank messages, kinds and
 * moods. Reading checks the types of the fields present first and looks for absent ones
 * afterwards, stopping at the first error. It keeps kind and mood exactly as sent; the normalising
 * functions are separate steps that the reader does not call.
 */
#include "updates/report_input.h"

#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

using Json = nlohmann::ordered_json;

Error missing(std::string_view key) { return fail("missing field `" + std::string(key) + "`"); }

Status read_text(const Json& value, std::string& into) {
  if (!value.is_string()) return fail(json_type_mismatch(value, "a string"));
  into = value.get<std::string>();
  return {};
}

Status read_optional_text(const Json& value, std::optional<std::string>& into) {
  if (value.is_null()) {
    into.reset();
    return {};
  }
  // Read into a local first, so a mismatch leaves `into` as it was.
  std::string text;
  if (auto read = read_text(value, text); !read) return read;
  into = std::move(text);
  return {};
}

Status read_field(const std::string& key, const Json& value, ReportInput& input) {
  if (key == "kind") return read_text(value, input.kind);
  if (key == "message") return read_text(value, input.message);
  if (key == "email") return read_optional_text(value, input.email);
  if (key == "includeLog") {
    if (!value.is_boolean()) return fail(json_type_mismatch(value, "a boolean"));
    input.includeLog = value.get<bool>();
    return {};
  }
  if (key == "mood") return read_optional_text(value, input.mood);
  if (key == "details") return read_optional_text(value, input.details);
  // Unknown keys are accepted whatever their value.
  return {};
}

bool blank(std::string_view text) { return trim_white_space(text).empty(); }

}  // namespace

Result<ReportInput> read_report_input(const Json& value) {
  if (!value.is_object()) return fail(json_type_mismatch(value, "struct ReportInput"));
  ReportInput input;
  for (const auto& [key, item] : value.items()) {
    if (auto read = read_field(key, item, input); !read) return read.error();
  }
  // Runs after the loop, so a wrong type is reported before a missing field. A null `kind` counts
  // as present and has already failed as a type mismatch.
  for (const char* required : {"kind", "message", "includeLog"}) {
    if (!value.contains(required)) return missing(required);
  }
  return input;
}

std::optional<std::string> blank_report_message(const ReportInput& input) {
  // The mood counts by being there, whatever its text, so the answer differs if normalised_mood
  // has already dropped an unknown one.
  if (!blank(input.message) || (input.details && !blank(*input.details)) || input.mood) return std::nullopt;
  return input.kind == "feedback" ? "Please write a few words" : "Please describe what happened";
}

std::string normalised_kind(std::string_view kind) {
  if (kind == "crash" || kind == "feedback" || kind == "problem") return std::string(kind);
  return "problem";
}

std::optional<std::string> normalised_mood(const std::optional<std::string>& mood) {
  if (mood && (*mood == "love" || *mood == "ok" || *mood == "bad")) return mood;
  return std::nullopt;
}

}  // namespace quorvel
