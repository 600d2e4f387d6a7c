#include "understand/extract/finish_text.h"

#include <gtest/gtest.h>

#include "understand/decode/ligatures.h"

namespace quorvel {
namespace {

TEST(FinishText, CollapsesWhiteSpaceAndRejectsEmptyText) {
  EXPECT_EQ(finish_text(std::nullopt), ExtractOutcome::no_text());
  EXPECT_EQ(finish_text(" \n\t\u00A0\u3000 "), ExtractOutcome::no_text());
  EXPECT_EQ(finish_text("\n  Invoice\r\n\tno.\u2003 42  "), ExtractOutcome::of_text("Invoice\nno. 42"));
}

// Readers of a document's parties and references need its lines: a run of white space that
// breaks the line becomes one line feed, blank lines and indentation included.
TEST(FinishText, KeepsTheLinesOfTheText) {
  const std::pair<const char*, const char*> cases[] = {
      {"Ziggo B.V.\r\n\r\n   Factuur\r\nFactuurnummer 2027-0099", "Ziggo B.V.\nFactuur\nFactuurnummer 2027-0099"},
      {"Finanzamt Leipzig \n\tNotice of assessment", "Finanzamt Leipzig\nNotice of assessment"},
      {"page one\fpage two\u2028next\u2029last\vend", "page one\npage two\nnext\nlast\nend"},
      {"\n\nfirst  line\n\n", "first line"},
  };
  for (const auto& [raw, finished] : cases) EXPECT_EQ(finish_text(raw), ExtractOutcome::of_text(finished)) << raw;
}

TEST(FinishText, KeepsTheFirst6000Characters) {
  std::string long_text;
  for (int i = 0; i < 5000; ++i) long_text += i % 2 ? "é\t" : "é\n";  // 10,000 characters
  const auto outcome = finish_text(long_text);
  ASSERT_TRUE(outcome.has_text());
  std::string expected;  // counted in characters, not bytes; the cut may end on a blank
  for (int i = 0; i < 3000; ++i) expected += i % 2 ? "é " : "é\n";
  EXPECT_EQ(outcome.text, expected);
}

TEST(FinishText, WritesOutLigatures) {
  EXPECT_EQ(finish_text("\uFB01nal \uFB00 \uFB02 \uFB03 \uFB04 \uFB05 \uFB06"),
            ExtractOutcome::of_text("final ff fl ffi ffl st st"));
  EXPECT_EQ(fix_ligatures("no ligature \uFB07 here"), "no ligature \uFB07 here");
}

TEST(HasMeaningfulText, NeedsThirtyLettersOrDigits) {
  EXPECT_FALSE(has_meaningful_text(std::string(29, 'a') + " !!! ---"));
  EXPECT_TRUE(has_meaningful_text(std::string(29, 'a') + "7"));
  EXPECT_TRUE(has_meaningful_text("Привет мир это проверка текста окей да"));  // Cyrillic letters count
  EXPECT_FALSE(has_meaningful_text(std::string(40, '.')));
}

}  // namespace
}  // namespace quorvel
