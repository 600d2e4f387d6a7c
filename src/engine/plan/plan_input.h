// What every planning route reads about one file: the file, its classification and text, the
// run's learning context, and the facts prepared once per file (label, words, age). Built by
// plan_destination; the routes only read it. Holds references: it must not outlive its arguments.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/plan/asking_reason.h"
#include "engine/plan/file_record.h"
#include "engine/learning/learning_context.h"
#include "understand/classify/classification.h"

namespace quorvel {

struct PlanInput {
  const FileRecord& file;
  const Classification& classification;
  std::optional<std::string_view> text;  // as given; read it through text_view()
  const LearningContext& context;
  std::string label;                      // category_label of the classification
  std::string name_text;                  // the file name as valid UTF-8
  std::string lower_name;                 // name_text lower-cased
  std::string name_words;                 // name_to_words of the stem
  std::optional<std::string> text_words;  // name_to_words of the first 3,000 characters of the text
  std::optional<std::string> repaired_text;  // the text with invalid UTF-8 replaced, when it had any
  std::optional<std::string> lower_text;     // the first 3,000 characters of the text lower-cased

  // The text as valid UTF-8, for the text tools that require it.
  std::optional<std::string_view> text_view() const {
    if (repaired_text) return std::string_view(*repaired_text);
    return text;
  }
};

PlanInput prepare_plan_input(const FileRecord& file, const Classification& classification,
                             std::optional<std::string_view> text, const LearningContext& context);

// Seconds from the file's modification to the run's "now"; none without a modification time.
std::optional<int64_t> file_age(const PlanInput& input);

// A destination found by one of the sources that pass through the learning adjustments.
struct FoundDestination {
  std::filesystem::path folder;
  int confidence = 0;
  std::vector<std::string> reasons;  // most important first
  bool always = false;
  std::vector<AskingReason> asking{};
};

}  // namespace quorvel
