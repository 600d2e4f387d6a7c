// The words a rule names a kind of file by ("videos", "PDFs", "forms"), each with the kinds it
// stands for. Only words that name nothing else: "sheets" or "recordings" before a kind word are
// often one name ("time sheets"). Process-wide constants, lower-case.
#pragma once

#include <span>
#include <string_view>

namespace quorvel {

struct RuleKindWord {
  std::string_view word;
  std::string_view kinds;  // blank-separated file-kind words or ".ext" endings
};

std::span<const RuleKindWord> rule_kind_words();

}  // namespace quorvel
