// Output naming and notes of the batch: size texts, session labels, names beside the source, and
// the writer's refusal to replace.
#include "imagetools/image_output.h"

#include <gtest/gtest.h>

#include <fstream>

#include "imagetools/image_batch.h"
#include "support/temp_home.h"

namespace quorvel {
namespace {

TEST(ImageOutputTest, SizeLabels) {
  // The pairs sit around the points where the text changes: 0 has no remainder to round up, 1
  // does, and 999,999 is the last value still shown in kilobytes.
  const std::pair<uint64_t, const char*> cases[] = {
      {0, "0 KB"}, {1, "1 KB"}, {999'999, "1000 KB"}, {1'000'000, "1.0 MB"}, {1'500'000, "1.5 MB"}, {870'000, "870 KB"}};
  for (const auto& [bytes, label] : cases) EXPECT_EQ(size_label(bytes), label) << bytes;
}

TEST(ImageOutputTest, SessionLabelsTakeTheVerbFromTheJob) {
  // One job is changed step by step, so each check builds on the one before. The count of 1 takes
  // the singular; 0 takes the plural.
  Job job;
  job.format = ImageFormat::webp;
  EXPECT_EQ(batch_session_label(job, 1), "Converted 1 image");
  job.format = ImageFormat::keep;
  EXPECT_EQ(batch_session_label(job, 3), "Optimized 3 images");
  job.resize = Resize{Resize::Mode::width, 10};
  EXPECT_EQ(batch_session_label(job, 5), "Resized 5 images");
  EXPECT_EQ(batch_session_label(job, 0), "Resized 0 images");
}

TEST(ImageOutputTest, NamesBesideTheSource) {
  EXPECT_EQ(alongside_name("/p/photo.jpg", ImageFormat::jpeg, true, false, 800, 600), "photo (800×600).jpg");
  EXPECT_EQ(alongside_name("/p/photo.HEIC", ImageFormat::png, false, true, 1, 1), "photo.png");
  EXPECT_EQ(alongside_name("/p/photo.png", ImageFormat::png, false, false, 1, 1), "photo (optimized).png");
  // The whole of ".png" is the stem here, so the new extension is added after it.
  EXPECT_EQ(alongside_name("/p/.png", ImageFormat::tiff, false, true, 1, 1), ".png.tiff");
  EXPECT_EQ(output_stem("/p/"), "image");
}

TEST(ImageOutputTest, WriterNeverReplacesAndGivesUpAfterAHundredNames) {
  testing::TempHome home;
  home.write("out/a.png", "old");
  // "a.png" is already taken, so the result must move on to the next variant and leave the old
  // text alone.
  auto written = write_to_free_name(home.path("out"), "a.png", "new");
  ASSERT_TRUE(written.ok());
  EXPECT_EQ(*written, home.path("out/a (2).png"));
  EXPECT_EQ(testing::read_text_file(home.path("out/a.png")), "old");

  OutputSteps taken_first;
  // The hook creates each candidate file just before the writer tries it, so every name turns out
  // to be taken and the search has to give up.
  taken_first.before_create = [](const std::filesystem::path& candidate) { std::ofstream(candidate) << "taken"; };
  auto always_taken = write_to_free_name(home.path("out"), "b.png", "x", taken_first);
  EXPECT_EQ(always_taken.error().message, "No free file name");
  // The failed write above had already filled its temporary file, so this shows that
  // write_to_free_name removed it.
  for (const auto& entry : std::filesystem::directory_iterator(home.path("out"))) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".quorvel-")) << "temporary file left: " << entry.path();
  }
  // Here the temporary file itself can't be created, so the error comes before any search for a
  // name.
  auto no_folder = write_to_free_name(home.path("missing"), "c.png", "x");
  EXPECT_EQ(no_folder.error().message, "No such file or directory (os error 2)");
}

}  // namespace
}  // namespace quorvel
