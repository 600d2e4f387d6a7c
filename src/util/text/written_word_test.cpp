/*
 * Runs a table of file names through contains_written_word and compares each answer with the
 * expected one. Cyrillic, Greek, Arabic and Latin words must not touch other letters, while
 * Japanese, Thai and Korean ones may.
 */
#include "util/text/written_word.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(WrittenWord, AWordOfAnyScriptMatchesWholeAndAScriptWithoutSpacesInsideOthers) {
  // A digit, underscore or hyphen bounds a word, a letter does not: τιμολόγιο is found in
  // τιμολόγιο_3.pdf, not in τιμολόγιοα.pdf.
  const struct {
    const char* text;
    const char* word;
    bool found;
  } cases[] = {
      {"請求書.txt", "請求書", true},
      {"2026年請求書の控え.pdf", "請求書", true},
      {"領収書.pdf", "請求書", false},
      {"見積書 請求書", "請求書", true},
      {"영수증을 보냄.pdf", "영수증", true},
      {"ใบเสร็จรับเงิน.pdf", "ใบเสร็จ", true},
      {"счёт 12.pdf", "счёт", true},
      {"счёт-фактура.pdf", "счёт", true},
      {"пересчёт.pdf", "счёт", false},
      {"τιμολόγιο_3.pdf", "τιμολόγιο", true},
      {"τιμολόγιοα.pdf", "τιμολόγιο", false},
      {"فاتورة 2026.pdf", "فاتورة", true},
      {"الفاتورة.pdf", "فاتورة", false},
      {"café menu.pdf", "café", true},
      {"cafe menu.pdf", "café", false},
      {"cafés.pdf", "café", false},
      {"übersee reise.pdf", "übersee", true},
      {"", "請求書", false},
      {"請求書", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(contains_written_word(c.text, c.word), c.found) << c.word << " in " << c.text;
  }
}

}  // namespace
}  // namespace quorvel
