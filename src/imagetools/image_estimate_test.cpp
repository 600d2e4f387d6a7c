// The size estimate: where samples lie, how their sum is scaled, which images are encoded whole,
// per-image errors, order across groups, and a worker that throws still answering for its image.
#include "imagetools/image_estimate.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "imagetools/test_images.h"
#include "support/temp_home.h"

namespace quorvel {
namespace {

using testing::write_bytes;
using testing::write_png_file;

// Leaves the other options at their defaults, so no resize takes part in the estimates.
Job jpeg_job(std::vector<std::string> paths) {
  Job job;
  job.paths = std::move(paths);
  job.format = ImageFormat::jpeg;
  job.quality = 80;
  return job;
}

// The centres across are 500, 1500, 2500 and 3500, and each start lies 219 / 2 = 109 before its
// centre. The scaled sum is 600000 × 4000 × 3000 ÷ (16 × 219 × 219), about 9382623.4, with the
// fraction dropped.
TEST(EstimateSampleTest, SamplesOfALargePhotoLieWhereExpected) {
  const SampleGrid grid = estimate_sample_grid(4000, 3000);
  EXPECT_EQ(grid.width, 219u);
  EXPECT_EQ(grid.height, 219u);
  EXPECT_EQ(std::vector<uint32_t>(grid.left, grid.left + 4), (std::vector<uint32_t>{391, 1391, 2391, 3391}));
  EXPECT_EQ(std::vector<uint32_t>(grid.top, grid.top + 4), (std::vector<uint32_t>{266, 1016, 1766, 2516}));
  EXPECT_EQ(scaled_sample_sum(600'000, 4000, 3000, grid), 9'382'623u);

  // The image is narrower than a sample, so the sample takes its full width. The last centre is 87
  // and the start 87 - 50 = 37, which is pulled back to 100 - 100 = 0.
  const SampleGrid narrow = estimate_sample_grid(100, 20000);
  EXPECT_EQ(narrow.width, 100u);
  EXPECT_EQ(narrow.height, 219u);
  EXPECT_EQ(narrow.left[3], 0u);
}

class ImageEstimateTest : public ::testing::Test {
 protected:
  std::string png(std::string_view name, uint32_t w, uint32_t h) const { return write_png_file(home.path(name), w, h); }
  testing::TempHome home;
  HeifConverter heif;
};

// 1600 × 960 is exactly 1536000 pixels, the largest size encoded whole, and one more row moves the
// image to sampling.
TEST_F(ImageEstimateTest, SmallImagesAreEncodedWholeAndLargeOnesFromSamples) {
  const Job job = jpeg_job({});
  const ImageEstimate whole = estimate_image(png("edge.png", 1600, 960), job, heif);
  ASSERT_FALSE(whole.error) << *whole.error;
  EXPECT_GT(whole.afterBytes, 0u);
  const ImageEstimate sampled = estimate_image(png("over.png", 1600, 961), job, heif);
  ASSERT_FALSE(sampled.error) << *sampled.error;
  // The pattern repeats, so the scaled-up samples land near the whole encoding.
  EXPECT_NEAR(double(sampled.afterBytes), double(whole.afterBytes), whole.afterBytes * 0.35);
}

// Three paths in one job fail at different stages or succeed, and none affects another. The
// missing file stops at stat with both sizes 0, the JPEG has a size before planning refuses it,
// and the last one is estimated.
TEST_F(ImageEstimateTest, ProblemsStayWithTheirImage) {
  const std::string jpg = write_bytes(home.path("a.jpg"), encode_jpeg(testing::patterned_raster(8, 8, 3), 80).value());
  const std::string missing = home.path("gone.png").string();
  const std::string good = png("b.image", 10, 10);  // an unknown kind is always converted
  Job job = jpeg_job({missing, jpg, good});
  // With keep and no resize or optimize, the JPEG has nothing to be done to it, which gives the
  // second error.
  job.format = ImageFormat::keep;
  const auto estimates = estimate_images(job, heif);
  ASSERT_EQ(estimates.size(), 3u);
  EXPECT_EQ(estimates[0].error, "No such file or directory (os error 2)");
  EXPECT_EQ(estimates[0].beforeBytes, 0u);
  EXPECT_EQ(estimates[1].error, "Nothing to do — choose a format, a size or Optimize");
  EXPECT_GT(estimates[1].beforeBytes, 0u);
  EXPECT_EQ(estimates[1].afterBytes, 0u);
  EXPECT_FALSE(estimates[2].error);
  EXPECT_GT(estimates[2].afterBytes, 0u);
}

// Six paths are more than the four handled at once, so the order must hold beyond the first group.
// The stand-alone callback lets one path throw without real image files.
TEST_F(ImageEstimateTest, OrderHoldsAcrossGroupsAndAThrowingWorkerStillAnswersForItsImage) {
  const Job job = jpeg_job({"0", "1", "2", "3", "4", "5"});
  const auto estimates = estimate_images(job, [](const std::string& path) -> ImageEstimate {
    // The exception must not escape the worker; it comes back as the message for this path alone.
    if (path == "2") throw std::bad_alloc();
    ImageEstimate estimate;
    estimate.path = path;
    return estimate;
  });
  std::vector<std::string> order;
  for (const auto& e : estimates) order.push_back(e.path);
  EXPECT_EQ(order, (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
  EXPECT_EQ(estimates[2].error, "Not enough memory to process this image");
  EXPECT_EQ(estimates[2].afterBytes, 0u);
  // An empty job gives an empty list rather than an error.
  EXPECT_TRUE(estimate_images(jpeg_job({}), heif).empty());
}

}  // namespace
}  // namespace quorvel
