#include "pdf_reader.h"

#include <gtest/gtest.h>

#include "support/pdf_maker.h"

namespace quorvel_ocr {
namespace {

TEST(PdfReader, TextIsCutAtTheCapWithoutSplittingACharacter) {
  const std::string pdf = quorvel::testing::text_pdf({"caf\xE9 au lait", "second page"});
  EXPECT_EQ(read_pdf_text(pdf, 4), "caf");  // the cap falls inside the two bytes of é
  EXPECT_EQ(read_pdf_text(pdf, 5), "caf\xC3\xA9");
  const auto whole = read_pdf_text(pdf, 1 << 20);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->back(), '\n');
  EXPECT_LT(whole->find("lait"), whole->find("second page"));
}

}  // namespace
}  // namespace quorvel_ocr
