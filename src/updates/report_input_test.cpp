/*
 * Checks how a report is read from JSON, how errors are worded, when a report counts as blank, and
 * how unknown kinds and moods are replaced. The error texts are compared in full, so a change of
 * wording in the reader or in the shared type-mismatch text shows up here.
 */
#include "updates/report_input.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using Json = nlohmann::ordered_json;

TEST(ReportInputTest, ReadsTheSixFieldsAndIgnoresOthers) {
  // The null `email` must read as none rather than fail, and the extra key `x` must not disturb
  // the other fields.
  auto input = read_report_input(Json::parse(
      R"({"kind":"feedback","message":"Nice","email":null,"includeLog":true,"mood":"love","details":"d","x":1})"));
  ASSERT_TRUE(input) << input.error().message;
  EXPECT_EQ(input->kind, "feedback");
  EXPECT_EQ(input->message, "Nice");
  EXPECT_EQ(input->email, std::nullopt);
  EXPECT_TRUE(input->includeLog);
  EXPECT_EQ(input->mood, "love");
  EXPECT_EQ(input->details, "d");
}

TEST(ReportInputTest, WrongShapesAreNamed) {
  struct Case {
    const char* json;
    const char* error;
  };
  // The first two cases fail before any field is looked at, the next three leave out one required
  // field each, and then come fields of the wrong type. Email is optional, yet a number in it is
  // still an error.
  const Case cases[] = {
      {R"("a report")", "invalid type: string \"a report\", expected struct ReportInput"},
      {"[]", "invalid type: sequence, expected struct ReportInput"},
      {R"({"message":"m","includeLog":false})", "missing field `kind`"},
      {R"({"kind":"problem","includeLog":false})", "missing field `message`"},
      {R"({"kind":"problem","message":"m"})", "missing field `includeLog`"},
      {R"({"kind":"problem","message":"m","includeLog":"yes"})", "invalid type: string \"yes\", expected a boolean"},
      {R"({"kind":"problem","message":"m","includeLog":false,"email":5})",
       "invalid type: integer `5`, expected a string"},
      // Names are matched exactly.
      {R"({"Kind":"problem","message":"m","includeLog":false})", "missing field `kind`"},
  };
  for (const auto& c : cases) {
    auto input = read_report_input(Json::parse(c.json));
    ASSERT_FALSE(input) << c.json;
    EXPECT_EQ(input.error().message, c.error) << c.json;
  }
}

TEST(ReportInputTest, ABlankReportIsRefusedByItsKind) {
  struct Case {
    ReportInput input;
    std::optional<std::string> refusal;
  };
  // The values follow the member order of ReportInput: kind, message, email, includeLog, mood,
  // details. "question" gets the general sentence because only "feedback" has its own, and details
  // of a single space do not save a report.
  const Case cases[] = {
      {{"feedback", " \n", std::nullopt, false, std::nullopt, std::nullopt}, "Please write a few words"},
      {{"crash", "", std::nullopt, false, std::nullopt, " "}, "Please describe what happened"},
      {{"question", "", std::nullopt, false, std::nullopt, std::nullopt}, "Please describe what happened"},
      {{"feedback", "", std::nullopt, false, "love", std::nullopt}, std::nullopt},
      // Any mood counts here, also one that is later dropped.
      {{"problem", "", std::nullopt, false, "great", std::nullopt}, std::nullopt},
      {{"problem", " ", std::nullopt, false, std::nullopt, "Error: disk full"}, std::nullopt},
      {{"problem", "It hangs", std::nullopt, false, std::nullopt, std::nullopt}, std::nullopt},
  };
  // Calls the rule directly on built inputs, so kinds and moods arrive here without being
  // normalised.
  for (const auto& c : cases) EXPECT_EQ(blank_report_message(c.input), c.refusal) << c.input.kind;
}

TEST(ReportInputTest, UnknownKindsAndMoodsAreNormalised) {
  EXPECT_EQ(normalised_kind("crash"), "crash");
  EXPECT_EQ(normalised_kind("feedback"), "feedback");
  EXPECT_EQ(normalised_kind("question"), "problem");
  // Kinds are compared with their case, so "Crash" is as unknown as "question".
  EXPECT_EQ(normalised_kind("Crash"), "problem");
  EXPECT_EQ(normalised_mood(std::string("ok")), "ok");
  EXPECT_EQ(normalised_mood(std::string("great")), std::nullopt);
  EXPECT_EQ(normalised_mood(std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace quorvel
