/*
 * Builds iWork input by hand, from chunk headers and Snappy blocks up to whole zip archives, and
 * checks the text that comes out. The first tests feed one archive file's bytes straight to the
 * chunk walker; the later ones write archives to a temporary home and go through the path
 * overload, covering entry order and the preview fallback.
 */
#include "understand/extract/iwork_document.h"

#include <gtest/gtest.h>
#include <snappy.h>

#include "support/pdf_maker.h"
#include "support/temp_home.h"
#include "support/zip_writer.h"

namespace quorvel {
namespace {

using testing::TempHome;
using testing::write_zip;

// One chunk as the walker expects it: a type byte, the payload's length in three bytes with the
// lowest first, then the payload.
std::string chunk(unsigned char type, std::string_view payload) {
  std::string out(1, static_cast<char>(type));
  for (int shift : {0, 8, 16}) out.push_back(static_cast<char>((payload.size() >> shift) & 0xFF));
  return out + std::string(payload);
}

std::string snappy_block(std::string_view text) {
  std::string block;
  snappy::Compress(text.data(), text.size(), &block);
  return block;
}

std::string iwa_text(std::string_view iwa) {
  std::string text;
  append_iwa_text_runs(iwa, text, 65'536);
  return text;
}

TEST(IworkText, KeepsRunsThatReadLikeWords) {
  // Control bytes and the invalid bytes 0x96 and 0xFF separate the runs. Two runs are kept,
  // trimmed at the ends but with their inner double space; "ab", "x1 y2 z34" and "12345 ab" are
  // dropped. The literals are split because "\x02ab" would be read as a single hex escape.
  const std::string message = std::string("\x08\x96\x01\x12\x1d", 5) + "Quarterly report\x1a\x02" + "ab" + "\x01" +
                              "x1 y2 z34" + "\x7f" + "  Net  total \xE2\x82\xAC 12  " + "\xFF" + "12345 ab" + "\x01";
  EXPECT_EQ(iwa_text(chunk(0, snappy_block(message))), "Quarterly report\nNet  total € 12\n");
}

TEST(IworkText, SkipsBrokenChunksAndStopsAtACutOne) {
  const std::string good = chunk(0, snappy_block("Readable words here"));
  std::string wrong_length = snappy_block("Another readable run");
  wrong_length[0] = static_cast<char>(wrong_length[0] + 1);  // declares one byte more than it holds
  const std::string huge_claim = std::string("\xFF\xFF\xFF\xFF\x0F", 5) + "\x00";  // 4 GiB declared
  const std::string long_varint = std::string("\x80\x80\x80\x80\x80\x01", 6);
  // A foreign type, an empty payload and blocks that fail to unpack are each stepped over by their
  // chunk length, so both good chunks are still reached.
  const std::string iwa = chunk(1, snappy_block("Other type skipped")) + chunk(0, "") + chunk(0, wrong_length) +
                          chunk(0, huge_claim) + chunk(0, long_varint) + good + chunk(0, "\x05") + good;
  EXPECT_EQ(iwa_text(iwa), "Readable words here\nReadable words here\n");

  // Nine bytes leave the four-byte chunk header and five bytes of payload, fewer than the header
  // declares, so the walk ends there.
  const std::string cut = good + chunk(0, snappy_block("Never reached words")).substr(0, 9);
  EXPECT_EQ(iwa_text(cut), "Readable words here\n");
}

TEST(IworkDocumentText, ReadsDocumentThenDataListsThenTheRest) {
  TempHome home;
  auto entry = [](std::string_view words) { return chunk(0, snappy_block(words)); };
  // The entries are written out of order on purpose, so the expected text can come only from the
  // sorting; Alpha precedes Zeta by name within the last group.
  write_zip(home.path("report.key"),
            {{"Index/Zeta.iwa", entry("zeta words come last in order")},
             {"Index/Tables/DataList-1.iwa", entry("data list words come second")},
             {"Index/Alpha.iwa", entry("alpha words come third here")},
             {"Data/Other.iwa", entry("outside the index folder")},
             {"Index/Document.iwa", entry("document words come first")}});
  EXPECT_EQ(iwork_document_text(home.path("report.key")),
            "document words come first\ndata list words come second\nalpha words come third here\n"
            "zeta words come last in order\n");
}

TEST(IworkDocumentText, GivesNothingWithoutMeaningfulText) {
  TempHome home;
  // "Too short" reads like words but has 8 letters, under the 30 that count as meaningful, and
  // there is no preview to fall back on.
  write_zip(home.path("empty.numbers"), {{"Index/Document.iwa", chunk(0, snappy_block("Too short"))}});
  EXPECT_EQ(iwork_document_text(home.path("empty.numbers")), std::nullopt);
  EXPECT_EQ(iwork_document_text(home.write("not.pages", "plain text")), std::nullopt);
}

TEST(IworkDocumentText, FallsBackToTheTextOfItsPreviewPdf) {
  TempHome home;
  const std::string preview = testing::text_pdf({"Preview of the quarterly figures for the board"});
  write_zip(home.path("figures.numbers"), {{"Index/Document.iwa", chunk(0, snappy_block("Too short"))},
                                           {"QuickLook/Preview.pdf", preview}});
  const auto text = iwork_document_text(home.path("figures.numbers"));
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("Preview of the quarterly figures for the board"), std::string::npos);

  write_zip(home.path("broken.numbers"), {{"QuickLook/Preview.pdf", "%PDF-1.4 broken"}});
  EXPECT_EQ(iwork_document_text(home.path("broken.numbers")), std::nullopt);
}

}  // namespace
}  // namespace quorvel
