/*
 * Sends JSON texts through parsing, reading and accepting in turn and compares only the final
 * hint, so an expected none may come from either of the last two steps. The letter count and the
 * vague kinds are tested directly, at the edges of their rules.
 */
#include "ai/hint_answer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace quorvel {
namespace {

TEST(HintAnswer, AcceptsOnlyCandidateFoldersAndSpecificKinds) {
  const std::vector<std::string> candidates = {"Documents/Taxes"};
  // The refused cases each spoil one thing in an otherwise good answer: the folder, the kind, a
  // missing or repeated member, a wrong type or the wrong shape. "a a invoice" shows that articles
  // are dropped only for the vague test and stay in the kept kind.
  const std::vector<std::pair<std::string, std::optional<AcceptedHint>>> cases = {
      {R"({"folder":"Documents/Taxes","certainty":"high","what":"An Invoice."})", AcceptedHint{"Documents/Taxes", "an invoice", true}},
      {R"({"folder":"Documents/Taxes","certainty":"High","what":"rent agreement"})", AcceptedHint{"Documents/Taxes", "rent agreement", false}},
      {R"({"folder":"Documents/Taxes","certainty":"low","reason":"a a invoice"})", AcceptedHint{"Documents/Taxes", "a a invoice", false}},
      {R"(["Documents/Taxes","high","tax return"])", AcceptedHint{"Documents/Taxes", "tax return", true}},
      {R"({"folder":"Documents/Taxes","certainty":"high","what":"a PDF document"})", std::nullopt},
      {R"({"folder":"Documents/Taxes","certainty":"high","what":"Unclear"})", std::nullopt},
      {R"j({"folder":"Documents/Taxes","certainty":"high","what":"rent agreement (unclear)"})j", std::nullopt},
      {R"({"folder":"Documents/Taxes","certainty":"high","what":" ... "})", std::nullopt},
      {R"({"folder":"none","certainty":"high","what":"tax return"})", std::nullopt},
      {R"({"folder":"documents/taxes","certainty":"high","what":"tax return"})", std::nullopt},
      {R"({"folder":"Documents/Taxes","what":"tax return"})", std::nullopt},
      {R"({"folder":"Documents/Taxes","certainty":"high","what":"x","reason":"y"})", std::nullopt},
      {R"({"folder":"Documents/Taxes","certainty":"high","what":"x","what":"tax return"})", std::nullopt},
      // A member the pass does not read may be repeated.
      {R"({"folder":"Documents/Taxes","certainty":"high","what":"tax return","note":1,"note":2})", AcceptedHint{"Documents/Taxes", "tax return", true}},
      {R"({"folder":"Documents/Taxes","certainty":1,"what":"tax return"})", std::nullopt},
      {R"(["Documents/Taxes","high"])", std::nullopt},
      {R"("Documents/Taxes")", std::nullopt},
  };
  for (const auto& [json, want] : cases) {
    // value() throws on text that is not JSON, so every case must parse, even the bare string.
    const auto read = read_hint_answer(parse_model_answer(json).value());
    const auto accepted = read ? accept_hint(*read, candidates) : std::nullopt;
    EXPECT_EQ(accepted, want) << json;
  }
  // Quotes and backslashes inside the names must come out escaped, so that the line stays
  // unambiguous.
  EXPECT_EQ(hint_outcome_text(AcceptedHint{"A \"B\"", "c\\d", true}), R"(Some(("A \"B\"", "c\\d", true)))");
}

TEST(HintAnswer, LetterCountAndVagueKinds) {
  // 79 letters are one short, and the hundred digits and the punctuation add nothing.
  EXPECT_FALSE(has_enough_letters(std::string(79, 'b') + std::string(100, '7') + " .,;"));
  EXPECT_TRUE(has_enough_letters(std::string(79, 'b') + "\u00aa"));  // ª is above U+00A9 and alphabetic
  EXPECT_FALSE(has_enough_letters(std::string(79, 'b') + "\u00a9"));  // © is no letter
  for (const char* kind : {"document", "a pdf file", "a an notes", "an  data file  "}) EXPECT_TRUE(is_vague_kind(kind)) << kind;
  // In "an a notes" the pass for "a " is over before "an " goes, which leaves "a notes"; "notes
  // app" fails because the whole kind must match.
  for (const char* kind : {"an a notes", "invoice", "notes app"}) EXPECT_FALSE(is_vague_kind(kind)) << kind;
}

}  // namespace
}  // namespace quorvel
