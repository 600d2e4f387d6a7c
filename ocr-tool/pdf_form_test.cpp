/*
 * Checks meaningful on both sides of its threshold, with ASCII, accented and non-Latin characters
 * and with punctuation alone.
 */
#include "pdf_form.h"

#include <gtest/gtest.h>

namespace quorvel_ocr {
namespace {

TEST(PdfForm, MeaningfulTextHasAtLeast30LettersMarksOrNumbers) {
  struct Case {
    std::string text;
    bool meaningful;
  };
  // The multi-byte cases tell characters from bytes: the last text is 9 + 1 + 26 = 36 bytes long,
  // yet only 29 of its characters count.
  const Case cases[] = {
      {std::string(29, 'a'), false},
      {std::string(30, 'a'), true},
      {std::string(15, '1') + std::string(15, 'Z'), true},
      {"- - - . . . , , , ! ! ! ? ? ? ; ; ; : : : / / / ( ( ( ) ) )", false},
      {std::string(29, 'b') + " \xC3\xA9", true},                          // é counts
      {std::string(29, 'c') + "\xE2\x91\xA0", true},                       // ① is a number
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E " + std::string(26, 'd'), false},  // 3 + 26
  };
  for (const auto& c : cases) EXPECT_EQ(meaningful(c.text), c.meaningful) << c.text;
}

}  // namespace
}  // namespace quorvel_ocr
