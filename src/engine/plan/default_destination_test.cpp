/*
 * Plans files through the fixture and compares the resulting folders, confidence and reasons with
 * fixed expectations. where() runs one plan and returns its folder relative to home, leaving the
 * whole plan in last for the checks that follow it. Within a test the folders made and the context
 * entries set stay in force, so the steps build on one another and their order matters. WhatsApp
 * media, design files and code go through the same plan, while term counting is checked directly.
 */
#include "engine/plan/default_destination.h"

#include <gtest/gtest.h>

#include "engine/plan/plan_test_fixture.h"
#include "engine/plan/screenshot_terms.h"

namespace quorvel {
namespace {

using testing::classified;
using testing::PlanFixture;
using testing::ymd;

class DefaultDestinationTest : public PlanFixture {
 protected:
  // Where the file goes, relative to home ("" for a skip).
  std::string where(const FileRecord& record, const Classification& c, std::optional<std::string_view> text = {}) {
    last = plan(record, c, text);
    if (!last.planned()) return "";
    // The comparison is on path text alone, so the folder need not exist; home itself would come
    // out as "." and stays distinct from the empty text of a skip.
    return std::filesystem::path(*last.destination).lexically_relative(home.home()).string();
  }

  Classification invoice_from_acme() {
    Classification c = classified(DocCategory::Invoice, FileKind::Pdf, 80, {"Title says it's an Invoice"});
    c.vendor = "Acme";
    c.doc_date = ymd(2024, 3, 15);
    return c;
  }

  FilePlan last;
};

TEST_F(DefaultDestinationTest, InvoicesByVendorAndYear) {
  const FileRecord record = file("Downloads/inv.pdf");
  EXPECT_EQ(where(record, invoice_from_acme()), "Documents/Finance/Invoices/2024");
  EXPECT_EQ(last.confidence, 80);

  // Another indexed Acme invoice makes the vendor folder; this file itself does not.
  context.files_by_category_vendor[{"invoice", "acme"}] = {record.path.string()};
  EXPECT_EQ(where(record, invoice_from_acme()), "Documents/Finance/Invoices/2024");
  // With two paths under the key, the lookup passes over the file's own and stops at x.pdf, which
  // brings in the Acme folder although none has been made on disk.
  context.files_by_category_vendor[{"invoice", "acme"}].push_back(path("Documents/x.pdf").string());
  EXPECT_EQ(where(record, invoice_from_acme()), "Documents/Finance/Invoices/Acme/2024");
}

TEST_F(DefaultDestinationTest, ExistingFolderIsPreferredAndKeepsItsShape) {
  const FileRecord record = file("Downloads/inv.pdf");
  make_folders({"Documents/Bills"});
  // Bills is the second search name of invoices. It holds no year folders, so the 2024 that the
  // table's folder received above is left out.
  EXPECT_EQ(where(record, invoice_from_acme()), "Documents/Bills");
  EXPECT_EQ(last.confidence, 83);
  EXPECT_EQ(last.reasons.back(), "Matches your existing “Bills” folder");

  make_folders({"Documents/Bills/2023"});
  EXPECT_EQ(where(record, invoice_from_acme()), "Documents/Bills/2024");

  // The vendor folder is judged by its own contents: Acme has no year folder yet, so the 2023 in
  // Bills does not bring one in.
  make_folders({"Documents/Bills/Acme"});
  EXPECT_EQ(where(record, invoice_from_acme()), "Documents/Bills/Acme");
  make_folders({"Documents/Bills/Acme/2022"});
  EXPECT_EQ(where(record, invoice_from_acme()), "Documents/Bills/Acme/2024");
}

// A German desktop: every default destination and existing folder lies in its own folders.
TEST_F(DefaultDestinationTest, TheDesktopsOwnStandardFoldersHoldEveryDefault) {
  home.write(".config/user-dirs.dirs",
             "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
             "XDG_MUSIC_DIR=\"$HOME/Musik\"\nXDG_VIDEOS_DIR=\"$HOME/Filme\"\n");
  // Must follow the write above, since the standard folders are read from that file.
  context.standard = read_standard_folders(home.home());
  const struct {
    const char* name;
    Classification classification;
    const char* destination;
  } cases[] = {
      {"inv.pdf", invoice_from_acme(), "Dokumente/Finance/Invoices/2024"},
      {"notes.pdf", classified(DocCategory::ByKind, FileKind::Pdf, 77, {}), "Dokumente/PDFs"},
      {"shot.png", classified(DocCategory::Screenshot, FileKind::Image, 96, {}), "Bilder/Screenshots/2024-06"},
      {"cat.png", classified(DocCategory::ByKind, FileKind::Image, 80, {}), "Bilder/Images"},
      {"song.mp3", classified(DocCategory::ByKind, FileKind::Audio, 85, {}), "Musik/Audio"},
      {"clip.mp4", classified(DocCategory::ByKind, FileKind::Video, 85, {}), "Filme"},
      {"rec.webm", classified(DocCategory::ScreenRecording, FileKind::Video, 95, {}), "Filme/Screen Recordings"},
  };
  for (const auto& c : cases) EXPECT_EQ(where(file(std::string("Downloads/") + c.name), c.classification), c.destination) << c.name;
  // An existing folder in the desktop's documents folder is found and kept.
  make_folders({"Dokumente/Bills"});
  EXPECT_EQ(where(file("Downloads/inv.pdf"), invoice_from_acme()), "Dokumente/Bills");
  for (const char* english : {"Documents", "Pictures", "Music", "Videos"}) {
    EXPECT_FALSE(std::filesystem::exists(path(english))) << english;
  }
}

TEST_F(DefaultDestinationTest, BestOfSeveralExistingFolders) {
  const FileRecord record = file("Downloads/receipt.pdf");
  const Classification receipt = classified(DocCategory::Receipt, FileKind::Pdf, 80);
  // Flat keeps date folders out, so the paths below show the choice of base alone.
  context.settings.dateLayout = DateLayout::Flat;

  // Neither folder holds an indexed receipt, so the scores differ first in lying inside Documents,
  // the library root of a PDF receipt.
  make_folders({"Documents/Receipts", "Pictures/Receipts"});
  EXPECT_EQ(where(record, receipt), "Documents/Receipts");  // inside the library root

  make_folders({"Documents/Old/Receipts"});
  EXPECT_EQ(where(record, receipt), "Documents/Receipts");  // shallower

  // One indexed receipt scores 1 against 0, and the count is compared before root and depth, so
  // the deeper folder now wins.
  context.files_by_category["receipt"] = {path("Documents/Old/Receipts/a.pdf").string()};
  EXPECT_EQ(where(record, receipt), "Documents/Old/Receipts");
  EXPECT_EQ(last.reasons.back(), "Next to your other receipt (“Receipts”)");
  context.files_by_category["receipt"].push_back(path("Documents/Old/Receipts/b.pdf").string());
  // Receipts2 only shares the beginning of its name with Receipts. Its file is not counted, and
  // the reason says 2, not 3.
  context.files_by_category["receipt"].push_back(path("Documents/Old/Receipts2/c.pdf").string());
  EXPECT_EQ(where(record, receipt), "Documents/Old/Receipts");
  EXPECT_EQ(last.reasons.back(), "Where your other 2 receipts are (“Receipts”)");

  // A folder inside one that is kept whole is not a place to file into, however full.
  context.files_by_category["receipt"] = {path("Documents/Websites/Receipts/a.pdf").string()};
  make_folders({"Documents/Websites/Receipts"});
  // Being kept whole bars the folders inside, not the folder itself: Documents/Receipts stays a
  // candidate, while Websites/Receipts and Pictures/Receipts drop out. Old/Receipts remains too,
  // but it has no indexed file any more and lies deeper.
  context.folders_kept_whole = {"~/Documents/Receipts", path("Documents/Websites").string(), path("Pictures").string()};
  EXPECT_EQ(where(record, receipt), "Documents/Receipts");
}

TEST_F(DefaultDestinationTest, DateLayouts) {
  Classification receipt = classified(DocCategory::Receipt, FileKind::Pdf, 80);
  receipt.doc_date = ymd(2024, 3, 15);
  const Classification screenshot = classified(DocCategory::Screenshot, FileKind::Image, 90);
  const Classification report = classified(DocCategory::Report, FileKind::Pdf, 80);
  FileRecord undated = file("Downloads/receipt.pdf");
  // With no document date either, this leaves no date at all, and even the year layout adds
  // nothing.
  undated.modified.reset();
  struct Case {
    DateLayout layout;
    Classification c;
    FileRecord record;
    std::string expected;
  };
  // The receipt is dated March and the fixture's files were modified in June 2024, so 03 against
  // 06 shows which date was used. The report's class is None, which keeps smart flat but has no
  // say under YearMonth. Smart writes a month as one folder, 2024-06, where YearMonth nests
  // 2024/06.
  const std::vector<Case> cases = {
      {DateLayout::Flat, receipt, file("Downloads/r.pdf"), "Documents/Finance/Receipts"},
      {DateLayout::Year, receipt, file("Downloads/r.pdf"), "Documents/Finance/Receipts/2024"},
      {DateLayout::YearMonth, receipt, file("Downloads/r.pdf"), "Documents/Finance/Receipts/2024/03"},
      {DateLayout::Smart, receipt, file("Downloads/r.pdf"), "Documents/Finance/Receipts/2024"},
      {DateLayout::Smart, screenshot, file("Desktop/shot.png"), "Pictures/Screenshots/2024-06"},
      {DateLayout::Smart, report, file("Downloads/q3.pdf"), "Documents/Reports"},
      {DateLayout::YearMonth, report, file("Downloads/q3.pdf"), "Documents/Reports/2024/06"},
      {DateLayout::Year, classified(DocCategory::Receipt, FileKind::Pdf, 80), undated, "Documents/Finance/Receipts"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.expected);
    context.settings.dateLayout = test.layout;
    EXPECT_EQ(where(test.record, test.c), test.expected);
  }

  // An existing folder is split by date only when it already is.
  context.settings.dateLayout = DateLayout::Smart;
  make_folders({"Pictures/Screenshots"});
  EXPECT_EQ(where(file("Desktop/shot.png"), screenshot), "Pictures/Screenshots");
  // The leading four digits of 2023-12 pass as a year, so the folder counts as split by date.
  make_folders({"Pictures/Screenshots/2023-12"});
  EXPECT_EQ(where(file("Desktop/shot.png"), screenshot), "Pictures/Screenshots/2024-06");
}

TEST_F(DefaultDestinationTest, ScreenshotsSortedByTheirText) {
  const Classification shot = classified(DocCategory::Screenshot, FileKind::Image, 90, {"Named like a screenshot"});
  const FileRecord record = file("Desktop/Screenshot 1.png");
  EXPECT_EQ(where(record, shot, "Uncaught error: Traceback in npm run build"), "Pictures/Screenshots/Development");
  EXPECT_EQ(last.reasons,
            (std::vector<std::string>{"Named like a screenshot", "Text looks like code or an error message"}));
  EXPECT_EQ(where(record, shot, "Payment successful ₹500 paid via UPI"), "Pictures/Screenshots/Payments");
  EXPECT_EQ(last.reasons.back(), "Text looks like a payment confirmation");
  // Below the limit for both lists the screenshot keeps its month folder, which the routed ones
  // above do not get.
  EXPECT_EQ(where(record, shot, "Holiday photo with friends"), "Pictures/Screenshots/2024-06");

  context.settings.dateLayout = DateLayout::Year;
  EXPECT_EQ(where(record, shot, "error traceback npm"), "Pictures/Screenshots/Development/2024");
}

TEST(CountTerms, WordsPhrasesAndSymbols) {
  const std::string text = "errors in the stack trace: ₹500 debited, rs. 20";
  const auto words = term_words(text);
  // The first five terms all occur in the text as plain character runs, so the 4 shows that
  // "errors" does not count as "error"; inr is absent.
  EXPECT_EQ(count_terms(text, words, {"error", "stack trace", "₹", "rs", "debited", "inr"}), 4u);
  EXPECT_EQ(count_terms(text, words, {"trace:"}), 0u);
  // Pinned sizes: adding or removing a term in either list means changing the number here.
  EXPECT_EQ(code_and_error_terms().size(), 32u);
  EXPECT_EQ(payment_terms().size(), 17u);
}

TEST_F(DefaultDestinationTest, WhatsAppMedia) {
  const auto at_march = [&](std::string_view relative) {
    FileRecord record = file(relative);
    record.modified = 1'710'000'000;  // 2024-03-09
    return record;
  };
  const Classification photo = classified(DocCategory::Photo, FileKind::Image, 70, {"Camera-style photo name"});
  EXPECT_EQ(where(at_march("Downloads/IMG-20240301-WA0001.jpg"), photo), "Pictures/WhatsApp/2024-03");
  // The 70 is raised to 88, while the 95 of the video further down stays as it is.
  EXPECT_EQ(last.confidence, 88);
  EXPECT_EQ(last.reasons, (std::vector<std::string>{"A WhatsApp image", "Camera-style photo name"}));
  EXPECT_EQ(where(at_march("Downloads/STK-20240301-WA0003.webp"), photo), "Pictures/WhatsApp/Stickers/2024-03");

  const Classification audio = classified(DocCategory::ByKind, FileKind::Audio, 60);
  EXPECT_EQ(where(at_march("Downloads/PTT-20240301-WA0002.opus"), audio), "Music/WhatsApp Voice Notes/2024-03");
  EXPECT_EQ(where(at_march("Downloads/AUD-20240301-WA0002.m4a"), audio), "Music/WhatsApp/2024-03");
  const Classification video = classified(DocCategory::ByKind, FileKind::Video, 95);
  EXPECT_EQ(where(at_march("Downloads/WhatsApp Video 2024-03-01 at 10.00.mp4"), video), "Videos/WhatsApp/2024-03");
  EXPECT_EQ(last.confidence, 95);

  context.settings.dateLayout = DateLayout::Flat;
  EXPECT_EQ(where(at_march("Downloads/IMG-20240301-WA0001.jpg"), photo), "Pictures/WhatsApp");
  // A document sent over WhatsApp is filed as a document.
  EXPECT_EQ(where(at_march("Downloads/WhatsApp Image notes.pdf"), classified(DocCategory::ByKind, FileKind::Pdf, 77)),
            "Documents/PDFs");
}

TEST_F(DefaultDestinationTest, DesignAndCodeWork) {
  Classification design = classified(DocCategory::DesignFile, FileKind::Design, 92, {"Figma design file"});
  design.detail = "Figma";
  EXPECT_EQ(where(file("Downloads/landing.fig"), design), "Documents/Design/Figma");
  EXPECT_EQ(last.confidence, 92);
  EXPECT_EQ(last.reasons.back(), "Where your design work lives (Design)");

  Classification code = classified(DocCategory::Code, FileKind::Code, 80, {"Rust code"});
  code.detail = "Rust";
  EXPECT_EQ(where(file("Downloads/main.rs"), code), "Documents/Code Snippets");
  // The folder is found although its name is lower case and the detail says Rust, and the result
  // takes the folder's own spelling.
  make_folders({"Projects/rust"});
  EXPECT_EQ(where(file("Downloads/main.rs"), code), "Projects/rust");
  EXPECT_EQ(last.confidence, 86);
  EXPECT_EQ(last.reasons.back(), "Your Rust work lives in “rust”");
}

}  // namespace
}  // namespace quorvel
