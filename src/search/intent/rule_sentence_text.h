// A typed text made ready for the rule-sentence patterns, the one way both the request box and
// the rule command read what the user wrote: wishes ("I want", "please"), closing marks and where
// a keyword stands ("in the name") left out, every arrow written alike, a leading verb that places
// or keeps files read past. Pure apart from the patterns' one-time compilation; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

struct RuleSentenceText {
  std::string text;
  bool placing = false;  // it began with a verb that places files ("put", "sort … into")
  bool led = false;      // it began with a verb that places or keeps files ("put", "keep")
};

// None for a text that cannot be a rule sentence: a question or search, or an organise verb with
// no word of going after it ("tidy up pdfs in Downloads" names where files are).
std::optional<RuleSentenceText> rule_sentence_text(std::string_view typed);

}  // namespace quorvel
