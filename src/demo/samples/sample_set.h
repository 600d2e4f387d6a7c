// The demo's fixed set of messy downloads: 33 files under Downloads and Desktop, each with how
// its bytes are made, its age and its exact length. Read by the sample writer and its tests.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace quorvel {

enum class SampleKind {
  pdf,                  // make_sample_pdf of the text
  plain,                // the text's bytes
  pattern_png,          // make_pattern_png of the pattern
  text_png,             // make_text_png of the text
  text_screenshot_png,  // make_text_png of the text, marked as a screenshot
  jpeg,                 // make_sample_jpeg: text is the make, with model and taken
  zip,                  // the loose files under the zip's own name, stored
};

struct SamplePattern {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t colour = 0;  // 0xRRGGBB
  bool screenshot = false;
};

struct SampleSpec {
  std::string_view rel;  // under the sandbox root, "/" between folders
  SampleKind kind;
  std::string_view text;
  SamplePattern pattern;
  int age_days;  // modified this many days and one hour before the reset
  uint64_t size;  // the written length; 0 for the zip (as written)
  std::string_view model = {};
  std::string_view taken = {};
};

// The samples in the order they are written.
const std::vector<SampleSpec>& sample_set();

}  // namespace quorvel
