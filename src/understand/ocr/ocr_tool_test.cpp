// The quorvel-ocr tool's command-line protocol, checked on the copy that this program carries and
// installs. The environment below installs it once for the whole test program, into a private
// runtime folder that outlives every test's TempHome (the installed path is kept for the process).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <zlib.h>

#include <array>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/bounded_child.h"
#include "support/image_bytes.h"
#include "support/pdf_maker.h"
#include "support/temp_home.h"
#include "support/text_image.h"
#include "understand/ocr/ocr_helper.h"
#include "understand/reading_patience.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::TempHome;
using testing::TextPicture;

class InstalledToolEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "quorvel-ocr-run-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    folder_ = pattern;
    setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    ASSERT_TRUE(ocr_helper_path());
  }
  void TearDown() override { fs::remove_all(folder_); }

 private:
  fs::path folder_;
};

const auto* const installed_tool = ::testing::AddGlobalTestEnvironment(new InstalledToolEnvironment);

// Runs the installed tool with standard error folded into standard output.
ChildResult run_tool(const std::vector<std::string>& args) {
  std::vector<std::string> shell_args{"-c", "exec \"$0\" \"$@\" 2>&1", ocr_helper_path()->string()};
  shell_args.insert(shell_args.end(), args.begin(), args.end());
  return run_program("/bin/sh", shell_args, 60s, 1 << 20);
}

TEST(OcrTool, WrongArgumentsGiveTheUsageLinesAndStatus2) {
  const std::vector<std::vector<std::string>> wrong = {
      {}, {"-pdf", "a.pdf"}, {"--PDF", "a.pdf"}, {"a.png", "b.png"}, {"--pdf", "a.pdf", "b.pdf"},
      {"--pdf-text-server", "a.pdf"}};
  for (const auto& args : wrong) {
    const auto run = run_tool(args);
    EXPECT_TRUE(run.exited_with(2)) << args.size();
    EXPECT_EQ(run.output, "usage: quorvel-ocr [--pdf] <file>\n       quorvel-ocr --pdf-text-server\n");
  }
}

TEST(OcrTool, PdfThatCannotBeOpenedGivesStatus1AndNoOutput) {
  TempHome home;
  const auto damaged = home.write("damaged.pdf", "%PDF-1.4\nthis is not a PDF at all\n");
  for (const auto& path : {damaged, home.path("missing.pdf")}) {
    const auto run = run_program(*ocr_helper_path(), {"--pdf", path.string()}, 60s, 1 << 20);
    EXPECT_TRUE(run.exited_with(1)) << path;
    EXPECT_EQ(run.output, "");
  }
}

TEST(OcrTool, ReadsTheWordsOfAnImage) {
  TempHome home;
  const auto image = home.path("invoice.png");
  ASSERT_TRUE(testing::write_text_picture({"INVOICE 12345"}, image));
  const auto run = run_program(*ocr_helper_path(), {image.string()}, 60s, 1 << 20);
  ASSERT_TRUE(run.exited_with(0));
  EXPECT_EQ(run.output, "INVOICE 12345\n");
  EXPECT_EQ(run_ocr_helper({image.string()}, reading_limit(kOcrImageLimit)), "INVOICE 12345");
}

// A `side` × `side` white 8-bit grey PNG with a row of black bars.
std::string barred_grey_png(uint32_t side) {
  std::string rows;
  rows.reserve(size_t(side + 1) * side);
  for (uint32_t y = 0; y < side; ++y) {
    std::string row(side, '\xFF');
    for (uint32_t x = 500; y >= 1000 && y < 1400 && x + 300 < side; x += 600) row.replace(x, 300, 300, '\0');
    rows += '\0' + row;
  }
  uLongf packed_size = compressBound(uLong(rows.size()));
  std::string packed(packed_size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size, reinterpret_cast<const Bytef*>(rows.data()),
            uLong(rows.size()), 1);
  packed.resize(packed_size);
  const std::string header = testing::be32(side) + testing::be32(side) + std::string("\x08\x00\x00\x00\x00", 5);
  return "\x89PNG\r\n\x1a\n" + testing::png_chunk("IHDR", header) + testing::png_chunk("IDAT", packed) +
         testing::png_chunk("IEND", "");
}

// Every run of the tool has a memory cap of its own: a picture that needs more than the cap gives
// no text, and a picture within it is read under the same cap.
TEST(OcrTool, APictureNeedingMoreThanTheMemoryCapGivesNoText) {
  if (kOcrToolMemory == 0) GTEST_SKIP() << "a sanitizer build runs its tool without a cap";
  constexpr uint64_t kCap = uint64_t{100} << 20;
  TempHome home;
  const auto small = home.path("invoice.png");
  ASSERT_TRUE(testing::write_text_picture({"INVOICE 12345"}, small));
  EXPECT_EQ(run_ocr_tool(*ocr_helper_path(), {small.string()}, 60s, kCap), "INVOICE 12345");
  const auto large = home.write("poster.png", barred_grey_png(8000));
  EXPECT_EQ(run_ocr_tool(*ocr_helper_path(), {large.string()}, 60s, kCap), std::nullopt);
}

TEST(OcrTool, ImageWithoutWordsOrUnreadableGivesAnEmptyLine) {
  TempHome home;
  const auto blank = home.path("blank.png");
  ASSERT_TRUE(testing::write_text_picture({""}, blank));
  const auto not_image = home.write("photo.heic", "not a picture");
  for (const auto& path : {blank, not_image}) {
    const auto run = run_program(*ocr_helper_path(), {path.string()}, 60s, 1 << 20);
    EXPECT_TRUE(run.exited_with(0));
    EXPECT_EQ(run.output, "\n");
    EXPECT_EQ(run_ocr_helper({path.string()}, reading_limit(kOcrImageLimit)), std::nullopt);
  }
}

TEST(OcrTool, PdfWithMeaningfulTextOfItsOwnGivesThatText) {
  TempHome home;
  const auto pdf = home.write("letter.pdf", testing::text_pdf({"Dear customer,\nyour order 4711 has shipped.",
                                                               "", "Kind regards from the shop"}));
  const auto run = run_program(*ocr_helper_path(), {"--pdf", pdf.string()}, 60s, 1 << 20);
  ASSERT_TRUE(run.exited_with(0));
  EXPECT_EQ(run.output, "Dear customer,\nyour order 4711 has shipped.\nKind regards from the shop\n");
}

TEST(OcrTool, ScannedPdfHasItsFirstTwoPagesRecognised) {
  TempHome home;
  std::vector<testing::GrayImage> pages;
  for (const char* words : {"FIRST PAGE 1111", "SECOND PAGE 2222", "THIRD PAGE 3333"}) {
    pages.push_back(testing::text_gray_image({words, 1275, 1650, 60}));
    ASSERT_FALSE(pages.back().pixels.empty());
  }
  const auto pdf = home.write("scan.pdf", testing::scanned_pdf(pages));
  const auto text = run_ocr_helper({"--pdf", pdf.string()}, reading_limit(kOcrPdfLimit));
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "FIRST PAGE 1111\nSECOND PAGE 2222");
}

// What the recognition of a picture may take here: far above the program's own limit, so a busy
// machine meets it. How long it takes is timed by bench/ocr_tool_bench.
constexpr std::chrono::seconds kBusyMachineLimit{240};

// A phone photo of a printed receipt, 12 megapixels of grainy table with the receipt on it.
TEST(OcrTool, APhonePhotoOfAReceiptIsRead) {
  TempHome home;
  const auto photo = home.path("IMG_0412.jpg");
  ASSERT_TRUE(testing::write_receipt_photo(photo));
  const auto text = run_ocr_helper({photo.string()}, kBusyMachineLimit);
  ASSERT_TRUE(text) << "the photo gave no text within " << kBusyMachineLimit.count() << " s";
  EXPECT_NE(text->find("TOTAL 6.10"), std::string::npos) << *text;
  EXPECT_NE(text->find("2026-03-14"), std::string::npos) << *text;
}

// A screenshot of a 5K screen shows its text at 13 to 15 pixels, too small to survive being
// scaled down as a photo is: every key word must still be read.
TEST(OcrTool, TheSmallTextOfA5KScreenshotIsRead) {
  TempHome home;
  const auto shot = home.path("Screenshot 2026-03-02 at 10.14.07.png");
  ASSERT_TRUE(testing::write_screenshot(shot, 5120, 2880, testing::invoice_mail_lines()));
  const auto text = run_ocr_helper({shot.string()}, kBusyMachineLimit);
  ASSERT_TRUE(text) << "the screenshot gave no text within " << kBusyMachineLimit.count() << " s";
  for (const char* word : {"Northwind", "INV-20417", "Hollis", "Tidewater", "1,234.56", "2026-03-14", "QX-7731",
                           "Payment", "Invoice"}) {
    EXPECT_NE(text->find(word), std::string::npos) << word << " in:\n" << *text;
  }
}

// Screenshots are saved as JPEG or WebP too (a share sheet, a browser, a chat app): a picture of a
// screen's exact size, or one named as a screenshot, keeps its size whatever its coding, so text of
// 11 to 14 pixels is still read.
TEST(OcrTool, ScreenshotsInEveryCodingAreReadWhole) {
  TempHome home;
  const std::vector<testing::ScreenLine> lines = {
      {"From: Northwind Traders <billing@northwind.example>", 11},
      {"Subject: Invoice INV-20417 for March", 12},
      {"Dear Margaret Hollis,", 13},
      {"please find attached our invoice for the delivery to 12 Harbour Lane, Tidewater.", 14},
      {"The amount of 1,234.56 EUR is due on 2026-03-14.", 12},
      {"Your customer reference is QX-7731.", 11},
  };
  struct Case {
    const char* name;
    int width, height;
    std::vector<std::string> save_options;
  };
  const Case cases[] = {
      {"desk.jpg", 6016, 3384, {"-quality", "90"}},
      {"desk.webp", 5120, 2880, {"-define", "webp:lossless=true"}},
      {"desk 4k.webp", 3840, 2160, {"-quality", "90"}},
      {"Screenshot from 2026-03-02 10-14-07.jpg", 4600, 2800, {"-quality", "90"}},
  };
  for (const Case& c : cases) {
    const auto shot = home.path(c.name);
    ASSERT_TRUE(testing::write_screenshot(shot, c.width, c.height, lines, c.save_options)) << c.name;
    const auto text = run_ocr_helper({shot.string()}, kBusyMachineLimit);
    ASSERT_TRUE(text) << c.name << " gave no text within " << kBusyMachineLimit.count() << " s";
    for (const char* word : {"Northwind", "INV-20417", "Hollis", "Tidewater", "1,234.56", "QX-7731"}) {
      EXPECT_NE(text->find(word), std::string::npos) << word << " in " << c.name << ":\n" << *text;
    }
  }
}

// The picture at `to`, made by convert from the one at `from` by `operations`.
bool convert_picture(const fs::path& from, const std::vector<std::string>& operations, const fs::path& to) {
  std::vector<std::string> args{from.string()};
  args.insert(args.end(), operations.begin(), operations.end());
  args.push_back(to.string());
  return run_program("/usr/bin/convert", args, 240s, 1 << 20).exited_with(0);
}

std::string file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A JPEG, PNG or simple lossy WebP of `width` × `height` with an EXIF block stating `orientation`,
// where each coding keeps it: an APP1 segment, an eXIf chunk, an extended WebP's EXIF chunk.
std::string with_exif_orientation(std::string picture, const std::string& ext, uint32_t width, uint32_t height,
                                  uint16_t orientation) {
  const std::string exif = testing::tiff_bytes(false, {testing::tiff_short(274, orientation)});
  if (ext == "jpg") return picture.insert(2, testing::jpeg_exif_segment(exif));
  if (ext == "png") return picture.insert(33, testing::png_chunk_with_crc("eXIf", exif));  // right after IHDR
  return testing::webp_extended_bytes(width, height, picture.substr(12) + testing::riff_chunk("EXIF", exif));
}

// A phone or camera stores a picture as its sensor saw it and states how to turn it (EXIF
// orientation); screenshots, scans and paint programs save PNG, BMP, TIFF, GIF, and phones HEIC
// and AVIF. Each file here holds the upright picture turned the opposite way to its orientation,
// so only a picture turned upright before recognition gives its words; bitmaps come in the layouts
// convert writes (8-bit runs, 24-bit rows, 32-bit bit fields with alpha, 4-bit and 1-bit rows).
TEST(OcrTool, PicturesInEveryCodingAndOrientationGiveTheirWords) {
  TempHome home;
  const auto upright = home.path("upright.png");
  constexpr int kWidth = 1000, kHeight = 160;
  ASSERT_TRUE(testing::write_text_picture({"Warranty card for the IBEX dishwasher", kWidth, kHeight, 36}, upright));
  // How each orientation's file is made from the upright picture: the turn that orientation undoes.
  const std::array<std::vector<std::string>, 9> stored_as = {{
      {}, {}, {"-flop"}, {"-rotate", "180"}, {"-flip"}, {"-transpose"}, {"-rotate", "270"}, {"-transverse"},
      {"-rotate", "90"}}};
  const std::array<const char*, 9> tiff_orientation = {
      "", "TopLeft", "TopRight", "BottomRight", "BottomLeft", "LeftTop", "RightTop", "RightBottom", "LeftBottom"};
  struct Coding {
    std::string ext;
    std::vector<std::string> options;
    bool turned = false;  // the coding states an orientation
  };
  const Coding codings[] = {
      {"jpg", {"-quality", "90"}, true},
      {"png", {}, true},
      {"webp", {"-quality", "90"}, true},
      {"tif", {}, true},
      {"bmp", {}},
      {"bmp", {"-type", "truecolor", "-define", "bmp:format=bmp3"}},
      {"bmp", {"-alpha", "set", "-type", "truecoloralpha"}},
      {"bmp", {"-colors", "16"}},
      {"bmp", {"-monochrome"}},
      {"avif", {}},
      {"heic", {}},
      {"gif", {}},
  };
  int made = 0;
  for (const Coding& coding : codings) {
    for (uint16_t orientation = 1; orientation <= (coding.turned ? 8 : 1); ++orientation) {
      const auto picture = home.path("card " + std::to_string(++made) + "." + coding.ext);
      const std::string trace = picture.filename().string() + " " + std::to_string(orientation);
      std::vector<std::string> operations = stored_as[orientation];
      operations.insert(operations.end(), coding.options.begin(), coding.options.end());
      if (coding.ext == "tif") operations.insert(operations.end(), {"-orient", tiff_orientation[orientation]});
      ASSERT_TRUE(convert_picture(upright, operations, picture)) << trace;
      if (coding.turned && coding.ext != "tif") {
        const bool swapped = orientation >= 5;
        const std::string bytes = with_exif_orientation(file_bytes(picture), coding.ext, swapped ? kHeight : kWidth,
                                                        swapped ? kWidth : kHeight, orientation);
        home.write(picture.filename().string(), bytes);
      }
      const auto text = run_ocr_helper({picture.string()}, kBusyMachineLimit);
      ASSERT_TRUE(text) << trace << " gave no text";
      for (const char* word : {"Warranty", "IBEX", "dishwasher"}) {
        EXPECT_NE(text->find(word), std::string::npos) << word << " in " << trace << ":\n" << *text;
      }
    }
  }
}

}  // namespace
}  // namespace quorvel
