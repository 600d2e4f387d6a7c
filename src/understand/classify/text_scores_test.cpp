/*
 * Pins down the scoring of raw text and the decisions drawn from the scores. The first test runs
 * score_text against the real keyword and phrase tables, so editing those tables can change its
 * results. The other two fill TextScores by hand and alter one or two fields between checks, so
 * each expectation depends on the values left by the lines above it.
 */
#include "understand/classify/text_scores.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel {
namespace {

TEST(ScoreText, TitleSignalsWordsAndAmounts) {
  EXPECT_FALSE(score_text(""));
  const auto scores = score_text("User Guide\nGetting started: the payment receipt shows amount paid 12.50 and $3");
  ASSERT_TRUE(scores);
  EXPECT_EQ(scores->title_category, DocCategory::Manual);
  EXPECT_EQ(scores->title_keyword, "getting started");  // the longest Manual keyword present
  ASSERT_EQ(scores->matches.size(), 1u);
  EXPECT_EQ(scores->matches[0].category, DocCategory::Receipt);
  EXPECT_EQ(scores->matches[0].phrases, (std::vector<std::string_view>{"payment receipt", "amount paid"}));
  // "12.50" counts as two words and "$3" as one, which brings the total to 14.
  EXPECT_EQ(scores->word_count, 14u);
  EXPECT_EQ(scores->amount_count, 2u);

  // Longer phrases count inside words; short ones only as whole words.
  const auto inside = score_text("indemnification clauses; quantity");
  ASSERT_TRUE(inside);
  // Groups follow the table, not the text: the invoice hit comes first although "indemnification"
  // opens the sentence.
  EXPECT_EQ(inside->matches[0].category, DocCategory::Invoice);
  EXPECT_EQ(inside->matches[1].phrases, (std::vector<std::string_view>{"indemnif"}));
  EXPECT_FALSE(score_text("qtys only")->matches.size());
}

TEST(TextSupports, ThresholdsGrowWithLength) {
  TextScores scores;
  scores.matches = {{DocCategory::Invoice, {"tax invoice", "gstin"}}, {DocCategory::Contract, {"this agreement", "governing law"}}};
  scores.word_count = 400;
  EXPECT_TRUE(text_supports(scores, DocCategory::Contract));
  EXPECT_TRUE(text_supports(scores, DocCategory::Invoice));  // short texts need no amount
  // One word past 400 raises the threshold from 2 to 3, which two hits no longer reach.
  scores.word_count = 401;
  EXPECT_FALSE(text_supports(scores, DocCategory::Contract));
  EXPECT_FALSE(text_supports(scores, DocCategory::Invoice));
  scores.amount_count = 2;  // two amounts add a hit
  EXPECT_TRUE(text_supports(scores, DocCategory::Invoice));
  // Past 1,500 words the threshold is 5, and two hits plus the amount bonus make only 3.
  scores.word_count = 1501;
  EXPECT_FALSE(text_supports(scores, DocCategory::Invoice));
  EXPECT_FALSE(text_supports(scores, DocCategory::Receipt));
}

TEST(DecideFromText, CandidatesAgainstTitle) {
  // Hit counts set the confidence: 80 below 3, 86 below 5, else 92.
  TextScores scores;
  scores.word_count = 100;
  // Both categories pass the short-text threshold of 2; Contract leads with three hits despite
  // being listed second.
  scores.matches = {{DocCategory::Receipt, {"amount paid", "order id"}},
                    {DocCategory::Contract, {"this agreement", "governing law", "hereinafter"}}};
  auto verdict = decide_from_text(scores);
  ASSERT_TRUE(verdict);
  EXPECT_EQ(verdict->category, DocCategory::Contract);
  EXPECT_EQ(verdict->confidence, 86);
  EXPECT_EQ(verdict->reasons, (std::vector<std::string>{"Contract fields found: this agreement, governing law, hereinafter"}));

  scores.matches = {{DocCategory::Receipt, {"amount paid", "order id"}}};
  scores.amount_count = 1;
  verdict = decide_from_text(scores);
  EXPECT_EQ(verdict->confidence, 80);
  EXPECT_EQ(verdict->reasons.back(), "1 amount in the document");

  // A title wins unless a different candidate has 6 hits in at most 1,200 words.
  scores.title_category = DocCategory::Report;
  scores.title_keyword = "report";
  verdict = decide_from_text(scores);
  EXPECT_EQ(verdict->category, DocCategory::Report);
  EXPECT_EQ(verdict->reasons, (std::vector<std::string>{"Title says it's a report (“report”)"}));
  // Placeholder phrases are enough here, since the decision counts hits without looking them up in
  // a table.
  scores.matches = {{DocCategory::Receipt, {"a", "b", "c", "d", "e", "f"}}};
  verdict = decide_from_text(scores);
  EXPECT_EQ(verdict->category, DocCategory::Receipt);
  EXPECT_EQ(verdict->confidence, 92);
  // Receipt still qualifies, with six hits and a bonus against a threshold of 3, but one word over
  // the 1,200 limit hands the decision back to the title.
  scores.word_count = 1201;
  scores.amount_count = 2;
  EXPECT_EQ(decide_from_text(scores)->category, DocCategory::Report);

  EXPECT_FALSE(decide_from_text(TextScores{}));
}

}  // namespace
}  // namespace quorvel
