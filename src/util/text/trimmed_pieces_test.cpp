/*
 * Checks the piece walker through a helper that drains it, and the Unicode helpers it trims with.
 */
#include "util/text/trimmed_pieces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

// Copies the pieces into strings, so the result does not depend on the lifetime of the text.
std::vector<std::string> all_pieces(std::string_view text, char separator) {
  PieceSplitter splitter(text, separator);
  std::vector<std::string> pieces;
  while (auto piece = next_trimmed_piece(splitter)) pieces.emplace_back(*piece);
  return pieces;
}

TEST(NextTrimmedPiece, TrimsAndSkipsBlankPieces) {
  EXPECT_EQ(all_pieces(" a, ,b ,,", ','), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(all_pieces("Acme\n\n  North Star \n", '\n'), (std::vector<std::string>{"Acme", "North Star"}));
  EXPECT_TRUE(all_pieces("", ',').empty());
  EXPECT_TRUE(all_pieces(" , ,", ',').empty());
  PieceSplitter done("x", ',');
  EXPECT_EQ(next_trimmed_piece(done), "x");
  // A used-up splitter keeps answering none, so calling it again is allowed.
  EXPECT_EQ(next_trimmed_piece(done), std::nullopt);
  EXPECT_EQ(next_trimmed_piece(done), std::nullopt);
}

TEST(UnicodeText, CaseMappingAndClasses) {
  EXPECT_EQ(lower_case("ÉTÉ Report"), "été report");
  // Upper-casing can change the number of characters: one ß becomes two letters.
  EXPECT_EQ(upper_case("straße"), "STRASSE");
  EXPECT_TRUE(is_letter(U'é'));
  EXPECT_FALSE(is_letter(U'5'));
  // An Arabic-Indic digit (category Nd) and a fraction (No) both count as digits here, not only 0
  // to 9.
  EXPECT_TRUE(is_letter_or_digit(U'٣'));
  EXPECT_TRUE(is_letter_or_digit(U'½'));
  EXPECT_FALSE(is_letter_or_digit(U'—'));
  // The no-break space takes two bytes in UTF-8, so trimming has to go by characters; the inner
  // blank stays.
  EXPECT_EQ(trim_white_space("\u00A0 x y\t\n"), "x y");
  EXPECT_EQ(trim_white_space(" \t "), "");
}

}  // namespace
}  // namespace quorvel
