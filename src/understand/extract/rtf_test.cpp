/*
 * Checks the RTF reader on small documents, then the path that starts from raw bytes.
 */
#include "understand/extract/rtf.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

struct RtfCase {
  const char* rtf;
  const char* text;
};

TEST(RtfToText, SkipsDestinationsAndDecodesEscapes) {
  const RtfCase cases[] = {
      {R"({\rtf1{\fonttbl{\f0 Arial;}}Caf\'e9\par Stra\u223?e})", "Café\nStraße"},
      {R"({\rtf1\uc2 A\u8364xyB\u8364\'80\'80C})", "A€B€C"},
      {R"({\rtf1 \u-4064?x})", "\uF020x"},
      {R"({\rtf1 \u55357?\u1114112?ok})", "ok"},
      {R"({\rtf1 {\*\generator Something;}{\info{\title T}}visible})", "visible"},
      {R"({\rtf1 {\colortbl;\red0;}{\stylesheet{\s0 Normal;}}{\pict 0a0b}{\*\bkmkstart x}body})", "body"},
      {R"({\rtf1 {\field{\*\fldinst HYPERLINK "u"}{\fldrslt Link}}})", "Link"},
      {"{\\rtf1 a\\tab b\\cell c\\line d\\row e\\sect f\\page g}", "a b c\nd\ne\nf\ng"},
      {R"({\rtf1 \{braces\} back\\slash non\~breaking\-hyphen})", "{braces} back\\slash non breakinghyphen"},
      {"{\\rtf1 line\r\nbreaks\nignored}", "linebreaksignored"},
      {R"({\rtf1 \'4a\'zz\'9f})", "J\u0178"},
      {R"({\rtf1 \uc0\u8364 x})", "€x"},
      {R"({\rtf1 {\uc3 \u8364 abcd}\u8364 ab})", "€d€b"},
      {R"(}}}top\u233 xy)", "topéy"},
      {"{\\rtf1 ends with a backslash\\", "ends with a backslash"},
  };
  for (const auto& c : cases) EXPECT_EQ(rtf_to_text(c.rtf), c.text) << c.rtf;
}

TEST(RtfFileText, DecodesBytesFirst) {
  EXPECT_EQ(rtf_file_text(std::nullopt), std::nullopt);
  // The raw E9 byte is not valid UTF-8 here, so the whole input decodes as Windows-1252; the
  // escaped one is left to the reader.
  EXPECT_EQ(rtf_file_text(std::string("{\\rtf1 caf\xE9 \\'e9}")), "café é");
}

}  // namespace
}  // namespace quorvel
