/*
 * Pins the exact layout of a small PDF, so any change to the fixed texts of the objects shows up
 * as a moved offset.
 */
#include "demo/samples/sample_pdf.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace quorvel {
namespace {

TEST(SamplePdf, ObjectsAndCrossReferenceSitAtTheirOffsets) {
  const std::string pdf = make_sample_pdf("abc");
  EXPECT_EQ(pdf.size(), 605u);
  // Object 1 begins at 9, right after the "%PDF-1.4" line.
  const std::pair<int, size_t> objects[] = {{1, 9}, {2, 58}, {3, 115}, {4, 241}, {5, 325}};
  for (const auto& [n, offset] : objects) {
    EXPECT_EQ(pdf.substr(offset, 8), std::to_string(n) + " 0 obj\n") << n;
    EXPECT_NE(pdf.find(fmt::format("{:010} 00000 n \n", offset)), std::string::npos) << n;
  }
  EXPECT_EQ(pdf.substr(422, 5), "xref\n");
  // The drawing commands take 31 bytes around the text, so "abc" gives 34.
  EXPECT_NE(pdf.find("<< /Length 34 >>\nstream\nBT /F1 12 Tf 72 720 Td (abc) Tj ET\nendstream"), std::string::npos);
  EXPECT_TRUE(pdf.ends_with("startxref\n422\n%%EOF\n"));
}

}  // namespace
}  // namespace quorvel
