// ExtractOutcome: what reading one file's text gave: its text, nothing, or "text recognition
// was needed but this run's budget is spent" (so a caller can tell "not read yet" from "empty").
#pragma once

#include <string>

namespace quorvel {

struct ExtractOutcome {
  enum class Kind { Text, NoText, OcrBudgetSpent };
  Kind kind = Kind::NoText;
  std::string text;  // non-empty exactly when kind == Text

  static ExtractOutcome of_text(std::string t) { return {Kind::Text, std::move(t)}; }
  static ExtractOutcome no_text() { return {Kind::NoText, {}}; }
  static ExtractOutcome budget_spent() { return {Kind::OcrBudgetSpent, {}}; }
  bool has_text() const { return kind == Kind::Text; }
  bool operator==(const ExtractOutcome&) const = default;
};

}  // namespace quorvel
