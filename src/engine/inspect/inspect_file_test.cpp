/*
 * Runs inspect_file on real files under the fixture's home, with the fixture's database and a fake
 * clock, and checks either the record or the refusal. Tests usually write through file(), which
 * dates the file an hour back so that the settle check lets it pass, and then ask record_of or
 * refusal_of. The database lasts for the whole test, so a second inspection of the same path sees
 * the first-seen time stored by the first.
 */
#include "engine/inspect/inspect_file.h"

#include <gtest/gtest.h>
#include <utime.h>

#include "support/fake_clock.h"
#include "support/image_bytes.h"
#include "support/test_database.h"
#include "support/text_image.h"
#include "support/zip_writer.h"

namespace quorvel {
namespace {

// Members are initialised in the order they are declared, and several depend on earlier ones:
// clock needs kNow, settings needs fixture, and env keeps references to clock and ocr_budget.
// Moving one above what it uses would read it before it is set.
class InspectFileTest : public ::testing::Test {
 protected:
  InspectFileTest() : clock(kNow) {}
  // Files carry their real birth times, which arrival times must not fall behind; the fake clock
  // starts a little after this test begins, however late in a long run that is.
  const int64_t kNow = Clock::system().now_unix() + 10;

  // Sets access and modified times to one hour before the fake now. A file just written would
  // otherwise be refused as still settling.
  void age(const std::filesystem::path& path) {
    struct utimbuf times {static_cast<time_t>(kNow - 3600), static_cast<time_t>(kNow - 3600)};
    ::utime(path.c_str(), &times);
  }
  std::filesystem::path file(const std::string& relative, const std::string& content) {
    const auto path = fixture.home().write(relative, content);
    age(path);
    return path;
  }
  Inspection inspect(const std::filesystem::path& path) {
    // The context and the matcher are built anew on each call, so a test can change settings
    // between two inspections and see the effect.
    auto context = build_learning_context(fixture.db(), settings, fixture.home().home(), clock, nullptr);
    EXPECT_TRUE(context.ok());
    return inspect_file(fixture.db(), path, *context, build_protection_matcher(settings, fixture.home().home()), env);
  }
  FileRecord record_of(const std::filesystem::path& path) {
    auto result = inspect(path);
    if (auto* refused = std::get_if<NameReason>(&result)) ADD_FAILURE() << refused->reason;
    // After a refusal an empty record is returned, so the test is marked as failed with the reason
    // and goes on, instead of throwing on the wrong variant member.
    return std::holds_alternative<FileRecord>(result) ? std::get<FileRecord>(result) : FileRecord{};
  }
  std::string refusal_of(const std::filesystem::path& path) {
    auto result = inspect(path);
    // "(inspected)" stands for no refusal, so one string comparison covers both outcomes.
    return std::holds_alternative<NameReason>(result) ? std::get<NameReason>(result).reason : "(inspected)";
  }

  testing::TestDatabase fixture;
  Settings settings = default_settings(fixture.home().home());
  testing::FakeClock clock;
  OcrBudget ocr_budget;
  InspectEnv env{clock, ocr_budget};
};

// The header is enough for sniffing to see a PDF; the body has a catalog but no pages, hence no
// text to extract.
const std::string kPdf =
    "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n";

TEST_F(InspectFileTest, KindFollowsContentForDocumentsAndMedia) {
  auto pdf_as_text = record_of(file("Downloads/scan.txt", kPdf));
  EXPECT_EQ(pdf_as_text.classification.kind, FileKind::Pdf);
  // Only the kind follows the content; the extension stays the one in the name.
  EXPECT_EQ(pdf_as_text.ext, "txt");

  const auto docx = fixture.home().path("Downloads/report.docx");
  testing::write_zip(docx, {{"[Content_Types].xml", "<Types/>"},
                            {"word/document.xml", "<w:document><w:t>Quarterly report for the board</w:t></w:document>"}});
  // This file was not written through file(), so it has to be dated back by hand.
  age(docx);
  auto document = record_of(docx);
  EXPECT_EQ(document.classification.kind, FileKind::Document);  // a zip container keeps its name's kind
  EXPECT_NE(document.text.value_or("").find("Quarterly report"), std::string::npos);

  // The name has no extension, so the audio kind can come only from the file type box at the start
  // of the bytes.
  const std::string m4a = testing::ftyp_box("M4A ", {"M4A ", "mp42", "isom"}) + std::string(64, '\0');
  EXPECT_EQ(record_of(file("Downloads/voice memo", m4a)).classification.kind, FileKind::Audio);
}

TEST_F(InspectFileTest, ArrivalsAndCachedRows) {
  const auto path = file("Downloads/notes.txt", "Meeting notes about the garden project and the budget for spring.");
  auto first = record_of(path);
  EXPECT_EQ(first.arrived, kNow);  // first seen now, later than the file's own times
  // The row's size and modified time equal the file's, with kNow - 3600 being what age() set, so
  // the row counts as current. Its text differs on purpose from the file's, which shows where the
  // record's text came from.
  ASSERT_TRUE(fixture.db().exec("INSERT INTO files (path, name, ext, kind, category, size, modified, hash, text, seen_at) "
                                "VALUES ('" + path.string() + "', 'notes.txt', 'txt', 'document', 'Notes', " +
                                std::to_string(std::filesystem::file_size(path)) + ", " + std::to_string(kNow - 3600) +
                                ", 'abc', 'text from the index', 1)"));
  // Had the arrival been stamped again, it would now read kNow + 60.
  clock.advance(60);
  auto again = record_of(path);
  EXPECT_EQ(again.arrived, kNow);  // unchanged size: the stored first-seen time holds
  EXPECT_EQ(again.text, std::optional<std::string>("text from the index"));
  EXPECT_EQ(again.hash, std::optional<std::string>("abc"));
}

// Privacy mode stops text reading only; image facts are still read and are enough to tell a photo
// from a screenshot.
TEST_F(InspectFileTest, ImageFactsWithoutTextInPrivacyMode) {
  settings.privacyMode = true;
  const std::string tiff =
      testing::tiff_bytes(false, {testing::tiff_ascii(271, "Canon"), testing::tiff_ascii(272, "Canon EOS R5")},
                          {testing::tiff_ascii(36867, "2021:07:04 10:11:12")});
  const auto photo = record_of(file("Downloads/IMG_0001.jpg", testing::jpeg_bytes(4000, 3000, testing::jpeg_exif_segment(tiff))));
  EXPECT_FALSE(photo.text.has_value());
  EXPECT_EQ(photo.classification.kind, FileKind::Image);
  EXPECT_EQ(photo.classification.category, DocCategory::Photo);

  // The name "image.png" gives no hint of a screenshot, so the category has to come from the
  // picture itself.
  const auto shot = record_of(file("Downloads/image.png", testing::png_bytes(1440, 900) + "Screenshot"));
  EXPECT_EQ(shot.classification.category, DocCategory::Screenshot);
}

TEST_F(InspectFileTest, RefusalsBeforeReading) {
  EXPECT_EQ(refusal_of(file("Documents/Quorvel Archive/2024-01/a.pdf", kPdf)),
            "In Quorvel's archive — set aside, never moved again");
  // This path is never written, so lstat fails and the item is reported as gone.
  EXPECT_EQ(refusal_of(fixture.home().path("Downloads/gone.pdf")), "No longer exists");
  file("Downloads/Project/a.txt", "x");
  // With folders switched off, the refusal comes before the folder's content is looked at.
  settings.organizeFolders = false;
  EXPECT_EQ(refusal_of(fixture.home().path("Downloads/Project")), "Folders are left as they are (see Preferences)");
  EXPECT_EQ(refusal_of(file("Downloads/.DS_Store", "x")), "Hidden or system file");
}

TEST_F(InspectFileTest, AFileDatedAheadOfTheClockWaitsTheSettleTimeOnceFromItsFirstSighting) {
  const auto path = fixture.home().write("Downloads/from-2100.pdf", kPdf);
  struct utimbuf times {4'102'444'800, 4'102'444'800};  // 2100-01-01
  ::utime(path.c_str(), &times);
  // This refused inspection still stores its sighting at kNow. Without it each later run would
  // start the wait again, and the file would not settle before 2100.
  EXPECT_EQ(refusal_of(path), "Changed moments ago — waiting for it to settle");
  // One second short of the settle time, counted from the first sighting, is still refused; the
  // next second brings the total to exactly stabilitySecs and the file passes.
  clock.advance(int64_t(settings.stabilitySecs) - 1);
  EXPECT_EQ(refusal_of(path), "Changed moments ago — waiting for it to settle");
  clock.advance(1);
  EXPECT_EQ(refusal_of(path), "(inspected)");
}

TEST_F(InspectFileTest, RefusalsCarryTheirKind) {
  // Folders must be switched on here, or .git would be refused by the setting, with kind Listed,
  // before the hidden check is reached.
  settings.organizeFolders = true;
  fixture.home().write("Downloads/.git/HEAD", "ref");
  std::filesystem::create_symlink(fixture.home().path("Downloads/.git"), fixture.home().path("Downloads/.link"));
  struct Case {
    std::filesystem::path path;
    NameReason::Kind kind;
  };
  const Case cases[] = {
      {fixture.home().path("Downloads/gone.pdf"), NameReason::Kind::Gone},
      {file("Downloads/.DS_Store", "x"), NameReason::Kind::Hidden},
      {fixture.home().path("Downloads/.git"), NameReason::Kind::Hidden},
      {fixture.home().path("Downloads/.link"), NameReason::Kind::Listed},  // a link is said to be one, hidden or not
      {file("Downloads/empty.txt", ""), NameReason::Kind::Listed},
      {file("Documents/Quorvel Archive/2024-01/a.pdf", kPdf), NameReason::Kind::Listed},
  };
  // The reason is printed with a mismatch, since the kind alone would not show which check refused
  // the item.
  for (const auto& c : cases) {
    auto result = inspect(c.path);
    ASSERT_TRUE(std::holds_alternative<NameReason>(result)) << c.path;
    EXPECT_EQ(std::get<NameReason>(result).kind, c.kind) << c.path << ": " << std::get<NameReason>(result).reason;
  }
}

TEST_F(InspectFileTest, NamesThatAreNotUtf8AreReadAsTextWithReplacements) {
  // The byte E9 followed by a dot is not valid UTF-8. In the record's name it becomes one
  // replacement character, while path keeps the original byte, without which the file could not be
  // found on disk again.
  auto record = record_of(file("Downloads/MyInvoice 2024-03-01 caf\xE9.pdf", kPdf));
  EXPECT_EQ(record.name, "MyInvoice 2024-03-01 caf\uFFFD.pdf");
  EXPECT_EQ(record.stem, "MyInvoice 2024-03-01 caf\uFFFD");
  EXPECT_EQ(record.ext, "pdf");
  EXPECT_EQ(record.path.filename().native(), "MyInvoice 2024-03-01 caf\xE9.pdf");  // the file system's own bytes
  EXPECT_EQ(record.classification.category, DocCategory::Invoice);
  ASSERT_TRUE(record.classification.doc_date.has_value());
  EXPECT_EQ(*record.classification.doc_date, std::chrono::year(2024) / 3 / 1);

  const auto folder = fixture.home().path("Downloads/Fotos \xFC");
  file("Downloads/Fotos \xFC/a.txt", "x");
  // Switching folders off is a simple way to get a refusal for this folder, whose name can then be
  // checked for the same replacement.
  settings.organizeFolders = false;
  auto left = inspect(folder);
  ASSERT_TRUE(std::holds_alternative<NameReason>(left));
  EXPECT_EQ(std::get<NameReason>(left).name, "Fotos \uFFFD");
}

TEST_F(InspectFileTest, CloudOnlyFilesAreJudgedByName) {
  // The file is really on the local disk; only this check calls it cloud-only, so its content
  // could be read if the code tried.
  env.cloud_only = [](const std::filesystem::path&) { return true; };
  auto record = record_of(file("Downloads/Invoice 2024-03.pdf", kPdf));
  // A file read without finding text would hold an empty string, so an unset text shows that
  // reading was skipped.
  EXPECT_FALSE(record.text.has_value());
  ASSERT_TRUE(record.plan.planned()) << record.plan.skip_reason();
  // The cloud note is added after planning, which makes it the last reason.
  EXPECT_EQ(record.plan.reasons.back(), "Stored in the cloud only — judged by its name, so it wasn't downloaded");
}

// A screen saved as a bitmap is a screenshot like the same screen saved as PNG: its size says so,
// and its text, read by the real recognition tool, files it with the development screenshots.
TEST_F(InspectFileTest, AnErrorPageSavedAsBitmapIsFiledLikeItsPng) {
  const std::vector<testing::ScreenLine> error_page = {
      {"Uncaught TypeError: Cannot read properties of undefined (reading 'total')", 15},
      {"at renderInvoice (http://localhost:3000/static/js/app.js:42:17)", 15},
      {"npm ERR! build failed with exit code 1", 15},
  };
  for (const char* name : {"Downloads/checkout page.png", "Downloads/checkout page.bmp"}) {
    // Names the file in any failure below, as both formats run through the same checks.
    SCOPED_TRACE(name);
    const auto shot = fixture.home().path(name);
    std::filesystem::create_directories(shot.parent_path());
    ASSERT_TRUE(testing::write_screenshot(shot, 1920, 1080, error_page));
    age(shot);
    const FileRecord record = record_of(shot);
    EXPECT_EQ(record.classification.category, DocCategory::Screenshot);
    ASSERT_TRUE(record.plan.planned()) << record.plan.skip_reason();
    // On failure the destination and the recognised text are printed, which tells a recognition
    // problem from a filing problem.
    EXPECT_NE(record.plan.destination.value_or("").find("Screenshots/Development"), std::string::npos)
        << record.plan.destination.value_or("") << "\n" << record.text.value_or("(no text)");
  }
}

}  // namespace
}  // namespace quorvel
