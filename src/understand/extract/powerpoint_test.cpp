/*
 * Builds record streams in memory and checks which atoms reach the text and where reading stops.
 */
#include "understand/extract/powerpoint.h"

#include <gtest/gtest.h>

#include "support/compound_file_writer.h"
#include "support/office_records.h"

namespace quorvel {
namespace {

using testing::ppt_record;
using testing::utf16le;

// The second atom sits two containers deeper, so it is found only if container headers are stepped
// into, not over.
TEST(PowerpointText, ReadsTextAtomsInsideContainers) {
  const std::string slide = ppt_record(0x000F, 1006, ppt_record(0, 4008, "Title\rline") + ppt_record(0, 1234, "skip me") +
                                                         ppt_record(0x000F, 4080, ppt_record(0, 4000, utf16le(u"Zweite\vZeile \u20ac"))));
  EXPECT_EQ(powerpoint_text(ppt_record(0x000F, 1000, slide)), "Title\nline\nZweite\nZeile €\n");
}

TEST(PowerpointText, StopsAtAnAtomPastTheEnd) {
  const std::string atom = ppt_record(0, 4008, "Kept");
  // Ten bytes leave a whole 8-byte header but two of seven payload bytes.
  EXPECT_EQ(powerpoint_text(atom + ppt_record(0, 4008, "Cut off").substr(0, 10)), "Kept\n");
  EXPECT_EQ(powerpoint_text("short"), "");
}

}  // namespace
}  // namespace quorvel
