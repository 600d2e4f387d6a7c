// The per-image steps on images made in the test: resize arithmetic, the plan's decisions, the
// pixel ceiling (crafted headers for the huge ones), orientation, the writers' settings and the
// HEIC detour through stub converters.
#include "imagetools/image_steps.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <optional>

#include "platform/bounded_child.h"
#include "platform/sanitizer_build.h"
#include "imagetools/image_codecs.h"
#include "imagetools/test_images.h"
#include "support/allocation_meter.h"
#include "support/image_bytes.h"
#include "support/patience.h"
#include "support/temp_home.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::patterned_raster;
using testing::write_bytes;
using testing::write_png_file;

// With keep and no optimize, such a job has nothing to do for a file already in a known format, so
// tests that expect a plan add a resize, set optimize or use a source that counts as converting.
Job job_for(ImageFormat format, bool optimize = false) {
  Job job;
  job.format = format;
  job.optimize = optimize;
  job.quality = 80;
  return job;
}

// googletest builds a new fixture object for each test, so files of the same name in different
// tests do not meet, and a test may change the fields of heif without affecting another.
class ImageStepsTest : public ::testing::Test {
 protected:
  fs::path at(std::string_view name) const { return home.path(name); }
  testing::TempHome home;
  HeifConverter heif;
};

TEST(ResizeSizeTest, RulesGiveTheExpectedSizes) {
  struct Case {
    uint32_t w, h;
    Resize resize;
    bool no_enlarge;
    uint32_t out_w, out_h;
  } cases[] = {
      {4000, 3000, {Resize::Mode::width, 800}, true, 800, 600},
      {4000, 3000, {Resize::Mode::height, 600}, true, 800, 600},
      {4000, 3000, {Resize::Mode::fit, 0, 1000, 1000}, true, 1000, 750},
      {4000, 3000, {Resize::Mode::percent, 50}, true, 2000, 1500},
      {4000, 3000, {Resize::Mode::percent, 0}, true, 1, 1},
      {2, 1, {Resize::Mode::width, 3}, false, 3, 2},  // 1.5 rounds away from zero
      {2, 1, {Resize::Mode::width, 3}, true, 2, 1},
      {1001, 1, {Resize::Mode::percent, 33}, true, 330, 1},  // 0.33 rounds to 0, raised to 1
      {4000, 3000, {Resize::Mode::percent, 4294967295u}, false, 4294967295u, 4294967295u},
  };
  for (const Case& c : cases) {
    uint32_t w = 0, h = 0;
    resized_size(c.w, c.h, c.resize, c.no_enlarge, w, h);
    EXPECT_EQ(w, c.out_w) << c.w << "x" << c.h;
    EXPECT_EQ(h, c.out_h) << c.w << "x" << c.h;
  }
}

// The target comes from the name and the decoder from the bytes, and the copies of one PNG under
// different names show where the two part.
TEST_F(ImageStepsTest, PlanSettlesTargetAndConverting) {
  write_png_file(at("a.png"), 8, 6);
  fs::copy_file(at("a.png"), at("photo.jpe"));
  fs::copy_file(at("a.png"), at("picture.jpeg"));  // PNG bytes under a JPEG name
  fs::copy_file(at("a.png"), at("noext"));

  auto jpe = load_and_plan(at("photo.jpe"), job_for(ImageFormat::keep), ResampleFilter::triangle, heif);
  ASSERT_TRUE(jpe.ok()) << jpe.error().message;
  // The extension "jpe" names no known format, so keep falls back to PNG. The empty source also
  // makes this a conversion, which is why the job needs no optimize.
  EXPECT_EQ(jpe->target, ImageFormat::png);
  EXPECT_TRUE(jpe->converting);

  // optimize is set because source and target are both JPEG by name, and the plan would otherwise
  // be refused. The width of 8 shows that the PNG bytes were decoded all the same.
  auto named_jpeg = load_and_plan(at("picture.jpeg"), job_for(ImageFormat::keep, true), ResampleFilter::triangle, heif);
  ASSERT_TRUE(named_jpeg.ok()) << named_jpeg.error().message;
  EXPECT_EQ(named_jpeg->target, ImageFormat::jpeg);
  EXPECT_FALSE(named_jpeg->converting);
  EXPECT_EQ(named_jpeg->width, 8u);

  EXPECT_TRUE(load_and_plan(at("noext"), job_for(ImageFormat::keep), ResampleFilter::triangle, heif)->converting);
}

TEST_F(ImageStepsTest, SameFormatWithoutResizeOrOptimizeHasNothingToDo) {
  // The upper-case extension must be recognised as JPEG, or the file would count as converting and
  // the idle job would be accepted.
  const std::string jpg = write_bytes(at("photo.JPG"), encode_jpeg(patterned_raster(8, 8, 3), 80).value());
  auto idle = load_and_plan(jpg, job_for(ImageFormat::keep), ResampleFilter::triangle, heif);
  ASSERT_FALSE(idle.ok());
  EXPECT_EQ(idle.error().message, "Nothing to do — choose a format, a size or Optimize");
  auto optimize = load_and_plan(jpg, job_for(ImageFormat::keep, true), ResampleFilter::triangle, heif);
  ASSERT_TRUE(optimize.ok());
  EXPECT_EQ(optimize->target, ImageFormat::jpeg);

  // Width 8 on an 8×8 picture gives a scale of 1 and the same size, so the plan is not marked as
  // resized and ends in the same refusal.
  Job own_width = job_for(ImageFormat::keep);
  own_width.resize = Resize{Resize::Mode::width, 8};
  EXPECT_FALSE(load_and_plan(jpg, own_width, ResampleFilter::triangle, heif).ok());  // its own width is no resize
}

// Source and target are both PNG and optimize is off, so the resize is the only reason the plan is
// accepted. 30 / 120 gives a scale of 0.25, and 60 × 0.25 gives the height of 15.
TEST_F(ImageStepsTest, ResizeResamplesToTheNewSize) {
  Job job = job_for(ImageFormat::keep);
  job.resize = Resize{Resize::Mode::width, 30};
  for (auto filter : {ResampleFilter::triangle, ResampleFilter::lanczos3}) {
    auto plan = load_and_plan(write_png_file(at("big.png"), 120, 60), job, filter, heif);
    ASSERT_TRUE(plan.ok()) << plan.error().message;
    EXPECT_TRUE(plan->resized);
    EXPECT_EQ(plan->image.width, 30u);
    EXPECT_EQ(plan->image.height, 15u);
    // The source width must still be that of the file, not of the resampled picture that replaced
    // it.
    EXPECT_EQ(plan->sourceWidth, 120u);
  }
}

TEST_F(ImageStepsTest, AnUnboundedResizeFailsCleanly) {
  Job job = job_for(ImageFormat::keep);
  // With enlarging forbidden the scale would drop to 1, and the job would end as having nothing to
  // do instead of reaching the pixel check.
  job.noEnlarge = false;
  job.resize = Resize{Resize::Mode::percent, 4294967295u};
  auto plan = load_and_plan(write_png_file(at("small.png"), 40, 30), job, ResampleFilter::lanczos3, heif);
  ASSERT_FALSE(plan.ok());
  // The scale is 42,949,672.95. Times 40 it is 1,717,986,918, and times 30 it is 1,288,490,188.5,
  // which rounds up to the height in the text. The refusal comes before resample is called.
  EXPECT_EQ(plan.error().message, "Image is too large (1717986918×1288490189)");
}

TEST_F(ImageStepsTest, PixelCeilingIsCheckedFromTheHeader) {
  // Headers only: the bigger one must be refused before any decoding is tried.
  auto fits = open_image(write_bytes(at("fits.png"), testing::png_bytes(20000, 6000)), heif);
  ASSERT_FALSE(fits.ok());
  // 20000 × 6000 is 120,000,000 pixels, which the cap allows. The error therefore comes from the
  // decoder, which finds no picture behind the header.
  EXPECT_EQ(fits.error().message.rfind("Could not decode image", 0), 0u) << fits.error().message;
  auto huge = open_image(write_bytes(at("huge.png"), testing::png_bytes(20000, 6001)), heif);
  ASSERT_FALSE(huge.ok());
  // One more row makes 120,020,000 pixels, and the different message shows that the header check
  // answered this time.
  EXPECT_EQ(huge.error().message, "Image is too large (20000×6001)");
}

// Each picture decodes in a child of its own under a memory cap: a picture that needs more than the
// cap fails as that picture's error, and a smaller one opens under the same cap.
TEST_F(ImageStepsTest, APictureNeedingMoreThanTheDecodingCapFailsWithItsError) {
  if (kSanitizerBuild) GTEST_SKIP() << "the sanitizers report a child's allocation over its cap as a fault";
  // 24 MiB is 25,165,824 bytes, while the decoded picture of 3000 × 3000 pixels at three bytes
  // each needs 27,000,000. The small picture further down has only 240,000 pixels.
  heif.decoding_memory = uint64_t{24} << 20;
  const Raster picture = patterned_raster(3000, 3000, 3);
  // Both files are encoded in the test's own process, where the cap does not apply; open_image
  // hands it to decode_in_child only.
  const std::pair<const char*, std::string> big_files[] = {{"big.png", encode_png(picture).value()},
                                                           {"big.webp", encode_webp(picture, 90).value()}};
  for (const auto& [name, bytes] : big_files) {
    const std::string big = write_bytes(at(name), bytes);
    auto refused = open_image(big, heif);
    ASSERT_FALSE(refused.ok()) << name;
    // The prefix shows that the failure came back from the child as an ordinary error. What
    // follows it depends on the codec, so it is not compared.
    EXPECT_EQ(refused.error().message.rfind("Could not decode image: ", 0), 0u) << refused.error().message;
  }
  auto opened = open_image(write_png_file(at("small.png"), 600, 400), heif);
  ASSERT_TRUE(opened.ok()) << opened.error().message;
  EXPECT_EQ(opened->width, 600u);
}

// Files of a few bytes whose headers state pictures of hundreds of megabytes, under the cap or
// over it: refused from the header, before the codec allocates the picture.
TEST_F(ImageStepsTest, APictureOverWhatItsFileCanHoldIsRefusedBeforeDecoding) {
  constexpr const char* kBeyondFile = "Could not decode image: more image data than the file holds";
  constexpr const char* kDamagedTiff = "Could not decode image: TIFF data is damaged or uses an unsupported layout";
  constexpr const char* kTooLargeToDecode = "Could not decode image: image too large";
  // The sides are chosen around the pixel cap. 10900² is 118,810,000 and 10950² is 119,902,500,
  // both allowed, so those files reach the codec's own checks. 15360² is 235,929,600 and 16000² is
  // 256,000,000, so those are refused by size_refusal with the other message. A picture under the
  // pixel cap can still be too large in bytes: four floats a pixel make 10900² take 1,900,960,000.
  const struct {
    const char* file;
    const char* reason;
  } cases[] = {
      {"progressive-jpeg-10900-square-in-214-bytes.jpg", kBeyondFile},
      {"baseline-jpeg-10900-square-without-scan-data.jpg", kBeyondFile},
      {"gif-screen-10900-square-one-pixel-frame.gif", kBeyondFile},
      {"gif-frame-10900-square-two-data-bytes.gif", kBeyondFile},
      {"tiff-stored-strip-cut-short.tif", kBeyondFile},
      {"tiff-deflate-strip-cut-short.tif", kBeyondFile},
      {"gif-screen-10900-square-one-pixel-frame-4k-comment.gif", kBeyondFile},
      {"jpeg-restart-marker-before-its-frame.jpg", kBeyondFile},
      {"jpeg-stray-bytes-after-its-start.jpg", kBeyondFile},
      {"tiff-lzw-float-rgba-4k.tif", kBeyondFile},
      {"tiff-lzw-rgb-4k.tif", kBeyondFile},
      {"bigtiff-float-rgba-stored.tif", kBeyondFile},
      {"tiff-width-as-signed-long-float-rgba.tif", kBeyondFile},
      {"tiff-unknown-compression.tif", "Could not decode image: a compression this reader cannot decode"},
      // Codings that can state any size in a few bytes: bound by the largest picture in four bytes a
      // pixel, a valid stream or not; under it, damaged data is met before the picture is allocated.
      {"tiff-lzma-float-rgba-10900-square-damaged.tif", kTooLargeToDecode},
      {"tiff-zstd-float-rgb-10900-square-damaged.tif", kTooLargeToDecode},
      {"tiff-zstd-float-rgba-10900-square-five-rows.tif", kTooLargeToDecode},
      {"tiff-zstd-float-rgba-10900-square-of-one-shared-strip.tif", kTooLargeToDecode},
      {"tiff-zstd-rgb-10900-square-damaged.tif", kDamagedTiff},
      // Counted with what the libraries hold beside the picture: libtiff a whole-picture strip for
      // its RGBA reader, libjpeg an arithmetic picture's coefficients, libwebp a lossless picture.
      {"tiff-zstd-grey-with-extra-samples-10950-square-one-strip.tif", kTooLargeToDecode},
      {"jpeg-arithmetic-progressive-cmyk-10950-square.jpg", kTooLargeToDecode},
      {"webp-lossless-10950-square-of-zero-bit-codes.webp", kTooLargeToDecode},
      {"progressive-jpeg-over-the-cap.jpg", "Image is too large (16000×16000)"},
      {"tiff-over-the-cap-huge-byte-count.tif", "Image is too large (16000×16000)"},
      // A grid of one tile repeated, refused before the converter builds it.
      {"heif-grid-30x30-of-one-tile-over-the-cap.heic", "Image is too large (15360×15360)"},
      {"heif-grid-over-the-cap-in-its-data-alone.heic", "Image is too large (15360×15360)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = std::string(QUORVEL_FIXTURES) + "/image/beyond-their-file/" + c.file;
    // The optional gives the lambda a place to put its result, so the measured stretch holds the
    // opening and nothing else.
    std::optional<Result<Raster>> image;
    const size_t largest = testing::largest_allocation_during([&] { image = open_image(path, heif); });
    ASSERT_FALSE(image->ok());
    EXPECT_EQ(image->error().message, c.reason);
    // The limit is 4,194,304 bytes. Even one byte a pixel would take 118,810,000 for a 10900²
    // picture, so a buffer for the whole picture could not pass unnoticed.
    EXPECT_LT(largest, size_t{4} << 20);
  }
}

TEST_F(ImageStepsTest, OpenErrorsReadAsTheSystemAndLibrarySayThem) {
  auto missing = open_image(at("gone.png").string(), heif);
  // The reader's error is handed on as it is, with no sentence put in front.
  EXPECT_EQ(missing.error().message, "No such file or directory (os error 2)");
  // Neither the first bytes nor the extension names a format here, so this fails before any
  // decoder is chosen.
  auto junk = open_image(write_bytes(at("junk.dat"), "not an image at all"), heif);
  EXPECT_EQ(junk.error().message.rfind("Unsupported or damaged image: ", 0), 0u);
  // The name and the start of the data say JPEG, so this one reaches the decoder, and the
  // decoder's reason follows the prefix.
  auto damaged = open_image(write_bytes(at("cut.jpg"), testing::jpeg_bytes(10, 10)), heif);
  EXPECT_EQ(damaged.error().message.rfind("Could not decode image: ", 0), 0u) << damaged.error().message;
  // A TIFF strip that fails to decode is a damaged file, not a blank picture.
  const std::string strip = std::string(QUORVEL_FIXTURES) + "/image/beyond-their-file/tiff-lzw-bilevel-damaged-strip.tif";
  auto damaged_strip = open_image(strip, heif);
  ASSERT_FALSE(damaged_strip.ok());
  EXPECT_EQ(damaged_strip.error().message, "Could not decode image: TIFF data is damaged or uses an unsupported layout");
}

TEST_F(ImageStepsTest, OnlyRegularFilesWithinTheSizeCapAreRead) {
  const std::string fifo = at("pipe.gif").string(), heic_fifo = at("pipe.heic").string();
  // Two pipes, because the extension sends them down different routes: .gif to the ordinary one
  // and .heic to the converter one. Both must be stopped by the shared reader.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(heic_fifo.c_str(), 0600), 0);
  fs::create_directories(at("folder.png"));
  // Sparse: one byte more than any image the decoders accept, without writing two gigabytes.
  const std::string big = at("big.png").string();
  std::ofstream(big).close();
  // One byte over the cap is the smallest size that must be refused, and growing the file this way
  // stores no data for it.
  fs::resize_file(big, kMaxImageFileBytes + 1);
  const std::string too_big = fmt::format("File is too large for an image ({} MB; at most {} MB)",
                                          (kMaxImageFileBytes + 1) / 1'000'000, kMaxImageFileBytes / 1'000'000);
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {fifo, "Not a regular file"},  // once blocked its worker for good
      {heic_fifo, "Not a regular file"},  // the converter would wait on it
      {"/dev/null", "Not a regular file"},
      {at("folder.png").string(), "Not a regular file"},
      {big, too_big},
  };
  for (const auto& c : cases) {
    // A read that blocks is ended by a writer that closes at once, so a failing run ends too.
    auto opened = std::async(std::launch::async, [&] { return open_image(c.path, heif); });
    // The wait has a limit because a blocked open would otherwise hang the whole test. The worker
    // has to be released before get() below, which waits for it without a limit.
    if (opened.wait_for(testing::kPatience) == std::future_status::timeout) {
      ::close(::open(c.path.c_str(), O_WRONLY | O_NONBLOCK));
      ADD_FAILURE() << c.path << " was waited on";
    }
    const auto image = opened.get();
    ASSERT_FALSE(image.ok()) << c.path;
    EXPECT_EQ(image.error().message, c.reason) << c.path;
    // Only the .gif pipe makes is_animated try to open the file. The other names are answered from
    // their extension, with nothing read.
    EXPECT_FALSE(is_animated(c.path)) << c.path;
  }
}

TEST_F(ImageStepsTest, OrientationSixTurnsFourByTwoIntoTwoByFour) {
  const std::string jpeg = encode_jpeg(patterned_raster(4, 2, 3), 90).value();
  // The lengths are given because the strings contain zero bytes, which would otherwise cut them
  // short.
  const std::string tiff = std::string("II*\0\x08\0\0\0", 8) + std::string("\x01\0", 2) +
                           std::string("\x12\x01\x03\0\x01\0\0\0\x06\0\0\0", 12) + std::string(4, '\0');
  // A JPEG must begin with its two-byte start marker, so the EXIF segment is put in right after it
  // and the rest of the file follows unchanged.
  const std::string turned = jpeg.substr(0, 2) + testing::jpeg_exif_segment(tiff) + jpeg.substr(2);
  auto image = open_image(write_bytes(at("turned.jpg"), turned), heif);
  ASSERT_TRUE(image.ok()) << image.error().message;
  // Orientation 6 is a quarter turn, so the sides change places: 4×2 is stored and 2×4 comes out.
  EXPECT_EQ(image->width, 2u);
  EXPECT_EQ(image->height, 4u);
}

TEST_F(ImageStepsTest, AnimationsAreFoundByTheirOwnRules) {
  // Two frames made by hand: one GIF screen with two 1×1 image blocks.
  const std::string frame = std::string("\x2C\0\0\0\0\x01\0\x01\0\0\x02\x02\x44\x01\0", 15);
  const std::string screen = std::string("GIF89a\x01\0\x01\0\x80\0\0\0\0\0\xFF\xFF\xFF", 19);
  // Repeating the same image block is enough, since the check asks for a second frame and not for
  // a different one.
  const std::string two_frames = screen + frame + frame + ";";
  EXPECT_TRUE(is_animated(write_bytes(at("moving.gif"), two_frames)));
  EXPECT_FALSE(is_animated(write_bytes(at("still.gif"), screen + frame + ";")));
  EXPECT_FALSE(is_animated(write_bytes(at("moving.png"), two_frames)));  // only the name counts
  // This is no decodable WebP. For that extension the check only searches the bytes for the text,
  // so a made-up string will do.
  EXPECT_TRUE(is_animated(write_bytes(at("a.webp"), "RIFF....WEBPxxANIMxx")));
  EXPECT_FALSE(is_animated(at("gone.gif").string()));

  auto plan = load_and_plan(at("moving.gif").string(), job_for(ImageFormat::png), ResampleFilter::triangle, heif);
  EXPECT_EQ(plan.error().message, "Animated image — skipped so the animation isn't lost");
  // The name keeps the file out of the animation check, and its first bytes then send it to the
  // GIF decoder, so a moving GIF called .png is opened as a still picture.
  auto first_frame = load_and_plan(at("moving.png").string(), job_for(ImageFormat::jpeg), ResampleFilter::triangle, heif);
  ASSERT_TRUE(first_frame.ok()) << first_frame.error().message;
  EXPECT_EQ(first_frame->width, 1u);
}

// The first entry of the first quantisation table after the DQT marker.
int first_dqt_entry(const std::string& jpeg) {
  const size_t at = jpeg.find("\xFF\xDB");
  // The marker takes two bytes, the segment length two and the table's number one, so the first
  // entry is at offset 5. The cast matters where char is signed: 255 would come out as -1, the
  // answer for a missing marker.
  return at == std::string::npos ? -1 : uint8_t(jpeg[at + 5]);
}

TEST_F(ImageStepsTest, JpegQualityIsClampedAndAlphaLaidOverWhite) {
  const Raster image = patterned_raster(16, 16, 3);
  Job job = job_for(ImageFormat::jpeg);
  job.quality = 0;  // encoded at 1: 16 × 5000 % is beyond 255
  EXPECT_EQ(first_dqt_entry(encode_image(image, ImageFormat::jpeg, job).value()), 255);
  job.quality = 150;  // encoded at 100: every entry 1
  EXPECT_EQ(first_dqt_entry(encode_image(image, ImageFormat::jpeg, job).value()), 1);

  Raster rgba = make_raster(2, 1, 4);
  // Alpha 128 over white keeps red at 255 and gives green and blue 255 × 127 / 255 = 127. Alpha 0
  // leaves nothing of 10, 20, 30, so the second pixel is plain white.
  const uint8_t pixels[] = {255, 0, 0, 128, 10, 20, 30, 0};
  std::copy(std::begin(pixels), std::end(pixels), rgba.data.begin());
  const Raster flat = flatten_on_white(rgba);
  EXPECT_EQ(std::vector<uint8_t>(flat.data.begin(), flat.data.end()), (std::vector<uint8_t>{255, 127, 127, 255, 255, 255}));
}

TEST_F(ImageStepsTest, WebpIsLosslessOnlyAtQualityHundred) {
  Job job = job_for(ImageFormat::webp);
  job.quality = 100;
  const std::string lossless = encode_image(patterned_raster(16, 16, 4), ImageFormat::webp, job).value();
  // VP8L is the chunk name of lossless WebP data. Lossy data uses "VP8 " with a space, so the
  // search below needs all four characters.
  EXPECT_NE(lossless.find("VP8L"), std::string::npos);
  job.quality = 99;
  const std::string lossy = encode_image(patterned_raster(16, 16, 4), ImageFormat::webp, job).value();
  EXPECT_EQ(lossy.find("VP8L"), std::string::npos);
  EXPECT_NE(lossy.find("VP8 "), std::string::npos);
  auto back = decode_webp(lossless);
  ASSERT_TRUE(back.ok());
  // The picture has four channels, so lossless here covers the alpha as well as the colours.
  EXPECT_EQ(back->data, patterned_raster(16, 16, 4).data);
}

TEST_F(ImageStepsTest, IconsAreShrunkToFitTwoHundredFiftySix) {
  struct Case {
    uint32_t w, h, out_w, out_h;
  } cases[] = {{1024, 512, 256, 128}, {257, 10, 256, 10}, {256, 256, 256, 256}, {16, 16, 16, 16}};
  for (const Case& c : cases) {
    auto ico = encode_image(patterned_raster(c.w, c.h, 3), ImageFormat::ico, job_for(ImageFormat::ico));
    ASSERT_TRUE(ico.ok());
    auto back = decode_ico(*ico);
    ASSERT_TRUE(back.ok()) << back.error().message;
    EXPECT_EQ(back->width, c.out_w);
    EXPECT_EQ(back->height, c.out_h);
  }
}

TEST_F(ImageStepsTest, EveryWriterRoundTripsThroughItsReader) {
  // Odd sides test the row handling: at three bytes a pixel, a row of 33 takes 99 bytes, which BMP
  // pads to 100.
  const Raster image = patterned_raster(33, 17, 4);
  const Raster rgb = to_rgb8(image);
  EXPECT_EQ(decode_png(encode_png(image).value())->data, image.data);
  EXPECT_EQ(decode_tiff(encode_tiff(image).value())->data, image.data);
  // The BMP comes back without its alpha, so it is compared with the three-channel version.
  EXPECT_EQ(decode_bmp(encode_bmp(image).value())->data, rgb.data);
  auto gif = decode_gif(encode_gif(image).value());
  ASSERT_TRUE(gif.ok()) << gif.error().message;
  // GIF is limited to 256 colours and JPEG is lossy, so for these two only a side is compared and
  // not the pixels.
  EXPECT_EQ(gif->width, 33u);
  auto jpeg = decode_jpeg(encode_jpeg(rgb, 95).value());
  ASSERT_TRUE(jpeg.ok());
  EXPECT_EQ(jpeg->height, 17u);
  // Sixteen-bit samples must come back whole; a writer that cut them to eight bits would fail this
  // comparison.
  const Raster deep = patterned_raster(9, 5, 4, Sample::u16);
  EXPECT_EQ(decode_png(encode_png(deep).value())->data, deep.data);
}

TEST_F(ImageStepsTest, SmallPngTakesThePathItsAlphaCallsFor) {
  Job job = job_for(ImageFormat::png);
  job.pngSmall = true;
  Raster opaque = patterned_raster(40, 40, 4);
  // The fourth byte of each pixel is its alpha. Setting them all to 255 makes the picture opaque
  // while it still has four channels, so the encoder has to look at the values and not at the
  // channel count.
  for (size_t i = 0; i < opaque.pixels(); ++i) opaque.data[i * 4 + 3] = 255;
  const std::string small = encode_image(opaque, ImageFormat::png, job).value();
  // Before it come the 8-byte signature, 8 bytes of chunk length and type, 4 each for width and
  // height, and 1 for the bit depth: 25 in all. Colour type 3 means indexed colours.
  EXPECT_EQ(small[25], 3) << "palette colour type";  // byte 25: IHDR colour type
  // The same job with the pattern's own alpha left in; the result must still have an alpha channel
  // after decoding.
  const std::string translucent = encode_image(patterned_raster(40, 40, 4), ImageFormat::png, job).value();
  auto back = decode_png(translucent);
  ASSERT_TRUE(back.ok());
  EXPECT_TRUE(back->has_alpha());
}

// Points TMPDIR at an empty folder of the test's own, so that whatever the converter route leaves
// behind can be seen there. The variable belongs to the whole process and is put back after each
// test.
class HeifDetourTest : public ImageStepsTest {
 protected:
  void SetUp() override {
    fs::create_directories(tmp);
    // The value is copied into a string because the setenv below may invalidate the pointer getenv
    // returned.
    saved_tmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    setenv("TMPDIR", tmp.c_str(), 1);
  }
  void TearDown() override {
    // An unset variable was saved as an empty string, so empty here means that it has to be
    // removed again.
    if (saved_tmp.empty()) unsetenv("TMPDIR");
    else setenv("TMPDIR", saved_tmp.c_str(), 1);
  }
  // A stub converter: a shell script whose body gets the input as $1 and the output as $2.
  std::string stub(std::string_view body) {
    const fs::path script = at("heif-convert");
    write_bytes(script, "#!/bin/sh\n" + std::string(body) + "\n");
    // The script can't be started as a program without the execute permission.
    fs::permissions(script, fs::perms::owner_all);
    heif.program = script;
    // The contents state no picture size, so the header check lets them through to the stub. The
    // upper-case extension also shows that the route is chosen without regard to case.
    return write_bytes(at("IMG_0001.HEIC"), "heic bytes");
  }
  bool temporary_folder_empty() const { return fs::is_empty(tmp); }

  fs::path tmp = home.path("tmp");
  std::string saved_tmp;
};

TEST_F(HeifDetourTest, FailingConverterGivesTheHeicError) {
  // The stub fails without writing any output, so the error has to come from the conversion step
  // and not from reading its result.
  const std::string heic = stub("exit 1");
  EXPECT_EQ(open_image(heic, heif).error().message, "Could not read this HEIC image");
  EXPECT_TRUE(temporary_folder_empty());
}

TEST_F(HeifDetourTest, JunkOutputGivesTheConvertedImageError) {
  // This stub succeeds and does write its output file, so the failure only shows when that file is
  // decoded as PNG.
  const std::string heic = stub("echo junk > \"$2\"");
  EXPECT_EQ(open_image(heic, heif).error().message.rfind("Could not read the converted image: ", 0), 0u);
  EXPECT_TRUE(temporary_folder_empty());
}

TEST_F(HeifDetourTest, ConvertedPngIsUsedAndPlannedAsConverting) {
  const std::string png = write_png_file(at("made.png"), 12, 7);
  // The stub ignores its input and copies a ready PNG to the output, so the width of 12 can only
  // come from the converted file.
  const std::string heic = stub("cp '" + png + "' \"$2\"");
  auto plan = load_and_plan(heic, job_for(ImageFormat::keep), ResampleFilter::triangle, heif);
  ASSERT_TRUE(plan.ok()) << plan.error().message;
  EXPECT_EQ(plan->target, ImageFormat::png);
  // HEIC is not among the target formats, so keep settles on PNG and the plan counts as a
  // conversion, with neither a resize nor optimize asked for.
  EXPECT_TRUE(plan->converting);
  EXPECT_EQ(plan->width, 12u);
  EXPECT_TRUE(temporary_folder_empty());
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

// A file can make the converter build a picture its header does not state (here a grid whose size
// is split over two pieces of its data, 15,360² from 2 KB): under its memory cap the conversion
// fails, and a real picture still converts under the same cap.
TEST_F(HeifDetourTest, TheConverterWorksUnderAMemoryCap) {
  // No stub is set up in this test, so heif.program is still the default converter, which may not
  // be installed.
  if (!fs::exists(heif.program)) GTEST_SKIP() << "libheif-examples is not installed";
  // 128 MiB is 134,217,728 bytes, less than the hidden 15360² picture would take at a single byte
  // a pixel (235,929,600).
  heif.memory = uint64_t{128} << 20;
  const std::string hidden =
      std::string(QUORVEL_FIXTURES) + "/image/beyond-their-file/heif-grid-size-split-over-two-extents.heic";
  EXPECT_EQ(open_image(hidden, heif).error().message, "Could not read this HEIC image");
  rusage children{};
  ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &children), 0);
  // ru_maxrss is the peak of the largest child this process has waited for, not of the last one,
  // and Linux gives it in kilobytes, hence the factor of 1024. A child from an earlier test in the
  // same run counts too.
  EXPECT_LT(uint64_t(children.ru_maxrss) * 1024, uint64_t{256} << 20) << "the converter's peak";
  // The same cap stays in force, so it is shown to leave enough room for a real photo.
  auto real = open_image(std::string(QUORVEL_FIXTURES) + "/image/photo.heic", heif);
  ASSERT_TRUE(real.ok()) << real.error().message;
  EXPECT_EQ(real->width, 37u);
  EXPECT_TRUE(temporary_folder_empty());
}

TEST_F(HeifDetourTest, ARealHeicFromHeifEncOpens) {
  // Both programs are needed: heif-enc makes the input and the converter reads it back.
  if (!fs::exists("/usr/bin/heif-enc") || !fs::exists(heif.program)) GTEST_SKIP() << "libheif-examples is not installed";
  const std::string png = write_png_file(at("source.png"), 64, 48);
  const std::string heic = at("IMG_0002.heic").string();
  const ChildResult made = run_program("/usr/bin/heif-enc", {"-o", heic, png}, std::chrono::seconds(60), 4096);
  // Checked before opening, so that a failed encoder is not mistaken for a fault in the route
  // being tested.
  ASSERT_TRUE(made.exited_with(0));
  auto image = open_image(heic, heif);
  ASSERT_TRUE(image.ok()) << image.error().message;
  EXPECT_EQ(image->width, 64u);
  EXPECT_EQ(image->height, 48u);
  EXPECT_TRUE(temporary_folder_empty());
}

}  // namespace
}  // namespace quorvel
