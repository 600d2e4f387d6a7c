/*
 * Feeds hand-built BIFF streams to workbook_text and compares the whole output, so line order and
 * separators are pinned too. The cases are a workbook whose shared strings cross continuations, a
 * truncated record, and a string that runs out of data.
 */
#include "understand/extract/workbook.h"

#include <gtest/gtest.h>

#include "support/compound_file_writer.h"
#include "support/office_records.h"

namespace quorvel {
namespace {

using testing::biff_record;
using testing::le16;
using testing::le32;
using testing::utf16le;

// `length` counts characters, not bytes: the two-byte name below passes 9 for 18 bytes. Six bytes
// come first, which puts the length at offset 6 and the flags at 7.
std::string sheet(std::string_view name_bytes, size_t length, bool two_byte) {
  return biff_record(0x0085, le32(0) + '\0' + '\0' + static_cast<char>(length) + static_cast<char>(two_byte) +
                                 std::string(name_bytes));
}

std::string eight_bit_string(std::string_view text) { return le16(static_cast<uint16_t>(text.size())) + '\0' + std::string(text); }

TEST(WorkbookText, ReadsSheetNamesSharedStringsAndLabels) {
  // The fourth string carries a formatting run and extension data that end in the first
  // continuation; the fifth string goes on in the second continuation as two-byte characters.
  const std::string rich = le16(5) + "\x0C" + le16(1) + le32(3) + "Hello";
  // Flags 0x0C announce both extras: one run of 4 bytes and 3 bytes of extension, so the reader
  // skips 7, two here and five in the continuation.
  const std::string extras = "RUN!EXT";
  const std::string sst = le32(6) + le32(6) + eight_bit_string("Amount due") + eight_bit_string("1234") +
                          eight_bit_string("---") + rich + extras.substr(0, 2);
  // The string declares 8 characters but only 5 fit here; the other 3 follow the new flags byte
  // that opens the next continuation.
  const std::string continuation1 = extras.substr(2) + le16(8) + '\0' + "Zentr";
  const std::string continuation2 = "\x01" + utf16le(u"ov\u00e1") + eight_bit_string("end");
  const std::string label = le16(0) + le16(0) + le16(0) + le16(10) + '\0' + "Label text";
  const std::string stream = biff_record(0x0809, "BOF.") + sheet("Budget", 6, false) +
                             sheet(utf16le(u"\u00dcbersicht"), 9, true) + biff_record(0x00FC, sst) +
                             biff_record(0x003C, continuation1) + biff_record(0x003C, continuation2) +
                             biff_record(0x0204, label) + biff_record(0x0204, label.substr(0, 9));
  // "---" gives no line because it has no letter or digit, and the last label gives none because
  // its 9 bytes hold no text.
  EXPECT_EQ(workbook_text(stream), "Budget\n\u00dcbersicht\nAmount due\n1234\nHello\nZentrov\u00e1\nend\nLabel text\n");
}

TEST(WorkbookText, StopsAtARecordThatRunsPastTheEnd) {
  const std::string label = le16(0) + le16(0) + le16(0) + le16(4) + '\0' + "Kept";
  // Eight bytes leave the second record its header and 4 of its 13 payload bytes.
  const std::string cut = biff_record(0x0204, label) + biff_record(0x0204, label).substr(0, 8);
  EXPECT_EQ(workbook_text(cut), "Kept\n");
  EXPECT_EQ(workbook_text("abc"), "");
}

TEST(WorkbookText, EndsSharedStringsThatOutrunTheirSegments) {
  // A string longer than what is left, with no continuation record to finish it.
  const std::string sst = le32(1) + le32(1) + eight_bit_string("Whole") + le16(50) + '\0' + "cut short";
  // The label record is no continuation, so the unfinished string is dropped; the main scan still
  // reaches the label, whose count of zero adds only a line feed.
  EXPECT_EQ(workbook_text(biff_record(0x00FC, sst) + biff_record(0x0204, std::string(9, '\0') + "x")), "Whole\n\n");
}

}  // namespace
}  // namespace quorvel
