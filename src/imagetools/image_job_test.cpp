// The Job reader: defaults, the order in which missing fields are named, and the messages for
// words, numbers and folders it refuses.
#include "imagetools/image_job.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using nlohmann::ordered_json;

// Holds just the five required fields, so removing one must cause an error and the rest must come
// from defaults.
ordered_json minimal_job() {
  return ordered_json::parse(R"({"paths":["/a.png"],"format":"png","optimize":true,"quality":80,"output":{"kind":"alongside"}})");
}

// The expectation does not end the test, so a job that was accepted by mistake returns an empty
// text and the caller's comparison fails as well.
std::string error_of(const ordered_json& value) {
  auto job = read_job(value);
  EXPECT_FALSE(job.ok());
  return job ? "" : job.error().message;
}

// None of the optional keys is sent, so these values come from the Job struct itself. Enlarging is
// off and keeping only smaller results is on unless a command says otherwise.
TEST(ImageJobTest, MinimalJobTakesTheDefaults) {
  auto job = read_job(minimal_job());
  ASSERT_TRUE(job.ok()) << job.error().message;
  EXPECT_FALSE(job->resize.has_value());
  EXPECT_TRUE(job->noEnlarge);
  EXPECT_FALSE(job->pngSmall);
  EXPECT_TRUE(job->onlySmaller);
  EXPECT_EQ(job->format, ImageFormat::png);
  EXPECT_EQ(job->quality, 80);
}

// Each case changes or removes one thing in an otherwise valid job, so the message can only come
// from that change. The full texts are compared, including the order of the listed words.
TEST(ImageJobTest, RefusedJobsNameTheirReason) {
  struct Case {
    const char* change;  // merged over the minimal job
    const char* removed;
    const char* message;
  } cases[] = {
      {"{}", "quality", "missing field `quality`"},
      {R"({"format":"jpg"})", "", "unknown variant `jpg`, expected one of `keep`, `jpeg`, `png`, `webp`, `gif`, `bmp`, `tiff`, `ico`"},
      {R"({"quality":256})", "", "invalid value: integer `256`, expected u8"},
      {R"({"quality":-1})", "", "invalid value: integer `-1`, expected u8"},
      {R"({"quality":"high"})", "", "invalid type: string \"high\", expected u8"},
      {R"({"resize":{"mode":"width"}})", "", "missing field `value`"},
      {R"({"resize":{"value":3}})", "", "missing field `mode`"},
      {R"({"resize":{"mode":"scale","value":3}})", "", "unknown variant `scale`, expected one of `width`, `height`, `fit`, `percent`"},
      {R"({"resize":{"mode":"fit","width":3}})", "", "missing field `height`"},
      {R"({"resize":{"mode":"percent","value":4294967296}})", "", "invalid value: integer `4294967296`, expected u32"},
      {R"({"output":{}})", "", "missing field `kind`"},
      {R"({"output":{"kind":"folder"}})", "", "missing field `path`"},
      {R"({"output":{"kind":"elsewhere"}})", "", "unknown variant `elsewhere`, expected one of `alongside`, `folder`, `replace`"},
      // A relative folder would land wherever the process happens to run.
      {R"({"output":{"kind":"folder","path":"out"}})", "", "folder paths must be absolute"},
  };
  for (const Case& c : cases) {
    // A fresh job for each case keeps one case's change from leaking into the next.
    ordered_json job = minimal_job();
    // The merge replaces whole top-level values, so "output":{} removes the valid kind instead of
    // merging into it.
    job.update(ordered_json::parse(c.change));
    if (*c.removed) job.erase(c.removed);
    EXPECT_EQ(error_of(job), c.message) << c.change << " without " << c.removed;
  }
}

// Quality is erased first but format is named, which shows that the reader's own list sets the
// order. An empty object names paths, the first in that list.
TEST(ImageJobTest, TheFirstMissingFieldInTableOrderIsNamed) {
  ordered_json job = minimal_job();
  job.erase("quality");
  job.erase("format");
  EXPECT_EQ(error_of(job), "missing field `format`");
  EXPECT_EQ(error_of(ordered_json::object()), "missing field `paths`");
}

// The flags are sent with the opposite of their defaults, so a key that was not read would show.
// The unknown "extra" must not cause an error.
TEST(ImageJobTest, ReadsResizeFolderAndFlags) {
  ordered_json value = minimal_job();
  value.update(ordered_json::parse(
      R"({"resize":{"mode":"fit","width":10,"height":20},"output":{"kind":"folder","path":"~/Out"},"noEnlarge":false,"pngSmall":true,"onlySmaller":false,"extra":1})"));
  auto job = read_job(value);
  ASSERT_TRUE(job.ok()) << job.error().message;
  ASSERT_TRUE(job->resize.has_value());
  EXPECT_EQ(job->resize->mode, Resize::Mode::fit);
  EXPECT_EQ(job->resize->width, 10u);
  EXPECT_EQ(job->resize->height, 20u);
  EXPECT_EQ(job->output.kind, Output::Kind::folder);
  // The "~" is kept as sent; reading the job does not expand it.
  EXPECT_EQ(job->output.path, "~/Out");
  EXPECT_FALSE(job->noEnlarge);
  EXPECT_TRUE(job->pngSmall);
  EXPECT_FALSE(job->onlySmaller);
}

}  // namespace
}  // namespace quorvel
