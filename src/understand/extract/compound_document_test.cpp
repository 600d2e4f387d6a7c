/*
 * Builds small Word, Excel, PowerPoint and Outlook files in memory, writes them to a temporary
 * home and reads them back through `extract_file_text`, so that routing, the size limit and the
 * final normalising are tested along with the readers. The tests go from intact files to other
 * formats under an old extension, then to the binary scan and to damaged files. Expected texts
 * depend on the exact bytes the builders write, so the two have to change together.
 */
#include "understand/extract/compound_document.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/compound_file_writer.h"
#include "support/office_records.h"
#include "support/temp_home.h"
#include "support/zip_writer.h"
#include "understand/extract/extract.h"

namespace quorvel {
namespace {

// Each read with a recognition budget of its own.
ExtractOutcome text_with_full_budget(const std::filesystem::path& path, std::string_view extension, uint64_t size) {
  OcrBudget budget;
  return extract_file_text(path, extension, size, budget);
}

using testing::biff_record;
using testing::CompoundFileSpec;
using testing::le16;
using testing::le32;
using testing::ppt_record;
using testing::TempHome;
using testing::utf16le;
using testing::word_streams;
using testing::write_compound_file;

// A Word field: the instruction between 0x13 and 0x14 must not reach the text, while the result
// between 0x14 and 0x15 must. The literal is split after \x14 because the "De" of "Details" are
// hex digits and would be taken into the escape.
const std::u16string kWordText = u"Quarterly report for Zentrova\r\x13 HYPERLINK \"http://x.example\" \x14" u"Details\x15 inside\r";

std::string word_file(const testing::WordStreams& streams) {
  return write_compound_file({{{"WordDocument", streams.word_document}, {"1Table", streams.table},
                               {"\x05SummaryInformation", std::string(200, '\0')}},
                              {}});
}

std::string workbook_file(std::string_view stream_name) {
  // Lengths are written by hand, 10 for "Amount due" and 8 for "Due date", so a changed text needs
  // a changed length. The '\0' is added as a char because a "\0" literal would append nothing.
  const std::string sst = le32(1) + le32(1) + le16(10) + '\0' + "Amount due";
  const std::string label = le16(0) + le16(0) + le16(0) + le16(8) + '\0' + "Due date";
  // The expected text follows the order of these three records: "Budget", "Amount due", "Due
  // date".
  const std::string stream = biff_record(0x0085, le32(0) + '\0' + '\0' + '\x06' + '\0' + "Budget") +
                             biff_record(0x00FC, sst) + biff_record(0x0204, label);
  return write_compound_file({{{std::string(stream_name), stream}}, {}});
}

std::string powerpoint_file() {
  // The first text is stored in single bytes and the second as UTF-16, so both decodings are
  // covered; both records lie two containers deep, which makes the reader descend to find them.
  const std::string slide = ppt_record(0x000F, 1006, ppt_record(0, 4008, "Roadmap 2024") +
                                                         ppt_record(0, 4000, utf16le(u"Gr\u00fc\u00dfe aus K\u00f6ln")));
  return write_compound_file({{{"Current User", std::string(40, '\0')}, {"PowerPoint Document", ppt_record(0x000F, 1000, slide)}}, {}});
}

std::string message_file() {
  // The subject is stored twice, as UTF-16 and in single bytes, each with a terminator that must
  // not show; this is why the expected text has "Invoice March" on two lines. The recipient and
  // attachment storages hold streams of their own, one even named like the message body, and
  // nothing from them may appear.
  return write_compound_file({{{"__substg1.0_0037001F", utf16le(u"Invoice March") + std::string(2, '\0')},
                               {"__substg1.0_0037001E", std::string("Invoice March\0", 14)},
                               {"__substg1.0_0C1A001F", utf16le(u"Anna M\u00fcller")},
                               {"__substg1.0_0E04001F", utf16le(u"Ben")},
                               {"__substg1.0_1000001F", utf16le(u"Please pay by Friday.")}},
                              {{"__recip_version1.0_#00000000", {{"__substg1.0_3001001F", utf16le(u"Recipient")}}},
                               {"__attach_version1.0_#00000000", {{"__substg1.0_1000001F", utf16le(u"Attached")}}}}});
}

ExtractOutcome extract(const TempHome& home, std::string_view name, std::string_view bytes) {
  const auto path = home.write(name, bytes);
  // The extension comes from the name's last dot, so a test picks the route through the file name
  // it passes.
  const auto dot = name.rfind('.');
  return text_with_full_budget(path, name.substr(dot + 1), bytes.size());
}

TEST(CompoundDocumentText, ReadsWordExcelPowerpointAndOutlookFiles) {
  TempHome home;
  const std::pair<std::string, std::string> cases[] = {
      {"report.doc", "Quarterly report for Zentrova\nDetails inside"},
      {"book.xls", "Budget\nAmount due\nDue date"},
      {"old.xlt", "Budget\nAmount due\nDue date"},
      {"deck.ppt", "Roadmap 2024\nGrüße aus Köln"},
      {"mail.msg", "Invoice March\nInvoice March\nAnna Müller\nBen\nPlease pay by Friday."},
  };
  // Matched with `cases` by position, so both lists must keep the same order and length.
  const std::string files[] = {word_file(word_streams({{kWordText}})), workbook_file("Workbook"), workbook_file("Book"),
                               powerpoint_file(), message_file()};
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(extract(home, cases[i].first, files[i]), ExtractOutcome::of_text(cases[i].second)) << cases[i].first;
  }
}

TEST(CompoundDocumentText, ReadsOtherFormatsSavedUnderAnOldExtension) {
  TempHome home;
  testing::write_zip(home.path("really.doc"), {{"word/document.xml", "<w:t>Zipped body</w:t>"}});
  // The 200 is not the real size; on this route the figure is only compared with the container
  // limit.
  EXPECT_EQ(text_with_full_budget(home.path("really.doc"), "doc", 200), ExtractOutcome::of_text("Zipped body"));
  // These cover RTF, markup after leading white space, plain text, and a file shorter than any of
  // the signatures.
  const std::pair<const char*, const char*> cases[] = {
      {"{\\rtf1{\\fonttbl{\\f0 Arial;}}Caf\\'e9\\par menu}", "Café\nmenu"},
      {"  \n<html><body><p>Web &amp; page</p></body></html>", "Web & page"},
      {"Plain words saved as doc", "Plain words saved as doc"},
      {"ab", "ab"},
  };
  for (const auto& [content, text] : cases) EXPECT_EQ(extract(home, "saved.doc", content), ExtractOutcome::of_text(text)) << content;
}

TEST(CompoundDocumentText, FallsBackToTheScanWhenRecordsGiveNothing) {
  TempHome home;
  testing::WordStreams beyond = word_streams({{u"Visible words of the letter"}});
  // Overwrites the first piece's position in the table with 16,777,215, far past the end of the
  // small stream. The piece then yields nothing, though its words are still in the stream for the
  // scan to find.
  beyond.table.replace(beyond.fc_offsets[0], 4, le32(0x00FFFFFF));
  EXPECT_EQ(extract(home, "beyond.doc", word_file(beyond)), ExtractOutcome::of_text("Visible words of the letter"));

  // A record that is not one of the text types, so the record reader gives nothing; the control
  // bytes at both ends mark off the run and are not part of the expected text.
  const std::string no_atoms = ppt_record(0, 1234, "\x01Speaker notes kept raw\x02");
  const std::string ppt = write_compound_file({{{"PowerPoint Document", no_atoms}}, {}});
  EXPECT_EQ(extract(home, "raw.pps", ppt), ExtractOutcome::of_text("Speaker notes kept raw"));

  // Without its main stream a file gives nothing, whatever else it holds.
  EXPECT_EQ(extract(home, "other.xls", powerpoint_file()), ExtractOutcome::no_text());
}

TEST(CompoundDocumentText, SurvivesDamagedCompoundFiles) {
  TempHome home;
  // The WordDocument stream is read from regular sectors; its second sector points back to its first.
  std::string looped = word_file(word_streams({{kWordText + std::u16string(3000, u' ') + u"tail words"}}));
  // Opened while still intact, only to learn the sector where the stream starts; the damage is
  // then done to the bytes in `looped`.
  const auto opened = open_compound_file(looped);
  const auto word = std::find_if(opened->entries.begin(), opened->entries.end(),
                                 [](const CompoundEntry& e) { return e.name == "WordDocument"; });
  // The chain now runs start, start + 1, start and so on, and the reader must stop instead of
  // following it for ever. Two sectors of 512 bytes make the 1,024 bytes mentioned below.
  testing::set_fat_entry(looped, word->start_sector + 1, word->start_sector);
  const auto outcome = extract(home, "looped.doc", looped);
  EXPECT_EQ(outcome, ExtractOutcome::no_text()) << outcome.text;  // the pieces now lie past the 1,024 bytes read

  const std::string good = word_file(word_streams({{kWordText}}));
  std::string shift_ten = good;
  // Byte 30 of a compound file's header gives the sector size as a power of two, so 10 claims
  // sectors of 1,024 bytes. The signature is untouched, so the file must not be taken for plain
  // text either.
  shift_ten[30] = 10;
  EXPECT_EQ(extract(home, "shift.doc", shift_ten), ExtractOutcome::no_text());
  EXPECT_EQ(extract(home, "short.doc", good.substr(0, 100)), ExtractOutcome::no_text());
  // Both cuts end inside the header but keep the signature; 31 bytes stop halfway through the
  // two-byte sector size field.
  EXPECT_EQ(extract(home, "tiny.doc", good.substr(0, 31)), ExtractOutcome::no_text());
  const auto path = home.write("large.doc", good);
  // The file on disk is small: the size passed in decides, with 41,943,040 still accepted and one
  // byte more refused.
  EXPECT_EQ(text_with_full_budget(path, "doc", 41'943'041), ExtractOutcome::no_text());
  EXPECT_TRUE(text_with_full_budget(path, "doc", 41'943'040).has_text());
}

}  // namespace
}  // namespace quorvel
