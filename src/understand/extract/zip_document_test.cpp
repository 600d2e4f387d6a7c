/*
 * Checks how the entries of a zipped document become text: which entries rank as text parts, in
 * what order they are read, and where reading stops. The rank table needs no archive, while the
 * tests of order and cuts write one into a TempHome and read it back by path. Order is compared
 * after finish_text, the cut inside a part on the raw text.
 */
#include "understand/extract/zip_document.h"

#include <gtest/gtest.h>

#include "support/temp_home.h"
#include "support/zip_writer.h"
#include "understand/extract/finish_text.h"

namespace quorvel {
namespace {

using testing::TempHome;
using testing::write_zip;
using testing::ZipEntries;

struct RankCase {
  const char* extension;
  const char* entry;
  std::optional<ZipPartRank> rank;
};

TEST(ZipPartRank, PicksTextPartsPerFormat) {
  // The Office names match only in their exact case, while the EPUB row with .XHTML still counts.
  // Names without a number get 0, and so does slide99999999999, whose number is beyond the
  // 4,294,967,295 a uint32_t can hold.
  const RankCase cases[] = {
      {"docx", "word/header12.xml", ZipPartRank{0, 12}},
      {"docm", "word/document.xml", ZipPartRank{1, 0}},
      {"dotx", "word/footer.xml", ZipPartRank{2, 0}},
      {"docx", "word/styles.xml", std::nullopt},
      {"docx", "Word/document.xml", std::nullopt},
      {"pptx", "ppt/slides/slide10.xml", ZipPartRank{0, 10}},
      {"ppsx", "ppt/slides/slide99999999999.xml", ZipPartRank{0, 0}},
      {"pptm", "ppt/slides/_rels/slide1.xml.rels", std::nullopt},
      {"xlsx", "xl/workbook.xml", ZipPartRank{0, 0}},
      {"xlsm", "xl/sharedStrings.xml", ZipPartRank{1, 0}},
      {"xlsx", "xl/sharedstrings.xml", std::nullopt},
      {"epub", "OEBPS/Chapter1.XHTML", ZipPartRank{0, 0}},
      {"epub", "text/part.htm", ZipPartRank{0, 0}},
      {"epub", "OEBPS/toc.xhtml", std::nullopt},
      {"epub", "OEBPS/Nav.html", std::nullopt},
      {"epub", "OEBPS/content.opf", std::nullopt},
      {"odt", "styles.xml", ZipPartRank{0, 0}},
      {"ods", "content.xml", ZipPartRank{1, 0}},
      {"xltx", "content.xml", ZipPartRank{1, 0}},
      {"odp", "Content.xml", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(zip_part_rank(c.extension, c.entry), c.rank) << c.extension << " " << c.entry;
}

std::string finished(const std::optional<std::string>& text) { return finish_text(text).text; }

TEST(ZipDocumentText, ReadsPartsInReadingOrder) {
  TempHome home;
  const auto path = home.path("letter.docx");
  // The stored order is not the reading order, and by name alone header10 would come before
  // header2, so the expected text needs group first and then number.
  write_zip(path, {{"word/footer1.xml", "<w:t>footer</w:t>"},
                   {"word/document.xml", "<w:t>body</w:t>"},
                   {"word/header2.xml", "<w:t>header two</w:t>"},
                   {"word/header10.xml", "<w:t>header ten</w:t>"},
                   {"word/header1.xml", "<w:t>header one</w:t>"}});
  EXPECT_EQ(finished(zip_document_text(path, "docx")), "header one header two header ten body footer");
}

TEST(ZipDocumentText, ReadsAtMostTwentySlides) {
  TempHome home;
  ZipEntries slides;
  std::string expected;
  // Stored from 25 down to 1, so taking the first twenty entries as stored would give slides 25 to
  // 6 instead of 1 to 20.
  for (int n = 25; n >= 1; --n) slides.push_back({"ppt/slides/slide" + std::to_string(n) + ".xml", "<a:t>s" + std::to_string(n) + "</a:t>"});
  for (int n = 1; n <= 20; ++n) expected += (n > 1 ? " s" : "s") + std::to_string(n);
  write_zip(home.path("deck.pptx"), slides);
  EXPECT_EQ(finished(zip_document_text(home.path("deck.pptx"), "pptx")), expected);
}

TEST(ZipDocumentText, CutsEachPartAndTheWhole) {
  TempHome home;
  // 400,000 bytes of two-byte letters after a 5-byte tag: the 262,144-byte cut splits a letter.
  std::string cyrillic = "<w:t>";
  for (int i = 0; i < 200'000; ++i) cyrillic += "Ж";
  write_zip(home.path("big.docx"), {{"word/document.xml", cyrillic}, {"word/header1.xml", "bad \xFF utf8"}});
  const auto text = zip_document_text(home.path("big.docx"), "docx");
  ASSERT_TRUE(text);
  // After the tag, 262,144 - 5 = 262,139 bytes remain: 131,069 whole letters and one odd byte,
  // which is dropped. The header ranks first but is not valid UTF-8, and none of its words are
  // expected.
  EXPECT_EQ(*text, "  " + cyrillic.substr(5, 2 * 131'069) + " ");

  // Four full parts pass 1,048,575 bytes, so the fifth is never read.
  ZipEntries slides;
  for (int n = 1; n <= 5; ++n) {
    std::string slide = "<t>S" + std::to_string(n) + "</t>";
    // The marker stays at the front and the filler has no S, so a search can only hit a marker.
    // Four such slides make 1,048,576 bytes.
    slide.resize(262'144, 'x');
    slides.push_back({"ppt/slides/slide" + std::to_string(n) + ".xml", slide});
  }
  write_zip(home.path("many.pptx"), slides);
  const auto many = zip_document_text(home.path("many.pptx"), "pptx");
  ASSERT_TRUE(many);
  EXPECT_NE(many->find("S4"), std::string::npos);
  EXPECT_EQ(many->find("S5"), std::string::npos);
}

TEST(ZipDocumentText, GivesNothingForAFileThatIsNotAZip) {
  TempHome home;
  EXPECT_EQ(zip_document_text(home.write("fake.docx", "not a zip at all"), "docx"), std::nullopt);
  EXPECT_EQ(zip_document_text(home.path("missing.docx"), "docx"), std::nullopt);
}

}  // namespace
}  // namespace quorvel
