/*
 * Runs the scan over hand-built byte strings and compares the whole output, order included.
 */
#include "understand/extract/binary_text_scan.h"

#include <gtest/gtest.h>

#include "support/compound_file_writer.h"

namespace quorvel {
namespace {

using namespace std::string_literals;
using testing::utf16le;

TEST(ScanBinaryText, FindsDistinctWordRunsInOffsetOrder) {
  // The s suffix keeps the zero bytes inside the literals. The UTF-16 part starts at offset 14, so
  // the even reading finds it.
  const std::string bytes = "first words\0"s + "\x01\x00"s + utf16le(u"Unicode w\u00f6rds") + "\x00\x00\x05"s +
                            "ascii words\x01" + "Times New Roman\0"s + "ascii words\0"s + "ab\0"s + "r\xE9sum\xE9 ok\0"s +
                            "\xE9t\xE9 no\0"s + "1234\0"s;
  EXPECT_EQ(scan_binary_text(bytes), "first words\nUnicode w\u00f6rds\nascii words\nr\u00e9sum\u00e9 ok\nt\u00e9 no\n");
}

TEST(ScanBinaryText, DropsNoiseAndShortRuns) {
  // The literal is split because a hex escape would take the following "C" or "a" as further
  // digits.
  EXPECT_EQ(scan_binary_text("\x01Times New Roman\x02" "Calibri\x03" "abc\x04" "a--b--c\x05"), "");
}

}  // namespace
}  // namespace quorvel
