/*
 * Turns the model's parsed answer into a hint worth keeping, in two steps: read_hint_answer
 * settles the shape, then accept_hint judges the content against the candidates and the vague
 * kinds. The letter count is a separate test on a text, and the outcome text renders an accepted
 * or refused hint for the log.
 */
#include "ai/hint_answer.h"

#include <algorithm>

#include <fmt/format.h>

#include "ai/answer_members.h"
#include "ai/vague_kinds.h"
#include "util/debug_text.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

constexpr size_t kEnoughLetters = 80;

std::string normalised_kind(std::string_view what) {
  std::string_view kind = trim_white_space(what);
  while (kind.ends_with('.')) kind.remove_suffix(1);
  return lower_case(kind);
}

}  // namespace

std::optional<HintAnswer> read_hint_answer(const ModelAnswer& answer) {
  if (answer.value.is_object()) {
    auto folder = single_string_member(answer, {"folder"});
    auto certainty = single_string_member(answer, {"certainty"});
    auto what = single_string_member(answer, {"what", "reason"});
    if (!folder || !certainty || !what) return std::nullopt;
    return HintAnswer{std::move(*folder), std::move(*certainty), std::move(*what)};
  }
  auto three = three_strings(answer.value);
  if (!three) return std::nullopt;
  return HintAnswer{std::move((*three)[0]), std::move((*three)[1]), std::move((*three)[2])};
}

std::optional<AcceptedHint> accept_hint(const HintAnswer& answer, const std::vector<std::string>& candidates) {
  // An answer of "none" ends here too, unless a candidate has that very name.
  if (std::find(candidates.begin(), candidates.end(), answer.folder) == candidates.end()) return std::nullopt;
  std::string what = normalised_kind(answer.what);
  // "unclear" is looked for anywhere, so "rent agreement (unclear)" is refused as well.
  if (what.empty() || what.find("unclear") != std::string::npos || is_vague_kind(what)) return std::nullopt;
  // Compared exactly: "High" is accepted as an answer but does not count as sure.
  return AcceptedHint{answer.folder, std::move(what), answer.certainty == "high"};
}

bool has_enough_letters(std::string_view text) {
  size_t letters = 0;
  // decode_next moves pos forward, and the loop stops at the 80th letter, so a long text is not
  // read to its end.
  for (size_t pos = 0; pos < text.size() && letters < kEnoughLetters;) {
    const char32_t c = utf8::decode_next(text, pos);
    const bool ascii_letter = (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
    if (ascii_letter || (c > 0xA9 && is_letter(c))) ++letters;
  }
  return letters >= kEnoughLetters;
}

bool is_vague_kind(std::string_view kind) {
  while (kind.starts_with("a ")) kind.remove_prefix(2);
  while (kind.starts_with("an ")) kind.remove_prefix(3);
  // Trimming comes last because "an  data file" still starts with a space once "an " is gone.
  kind = trim_white_space(kind);
  return std::find(kVagueKinds.begin(), kVagueKinds.end(), kind) != kVagueKinds.end();
}

std::string hint_outcome_text(const std::optional<AcceptedHint>& hint) {
  if (!hint) return "None";
  return fmt::format("Some(({}, {}, {}))", quoted_text(hint->folder), quoted_text(hint->what), hint->high);
}

}  // namespace quorvel
