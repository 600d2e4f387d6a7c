/*
 * Checks the sample table and its writer together: the size of each built sample, the content of
 * the zip, the dates on disk and the error text of a failed write. The fake clock fixes "now", so
 * the expected dates can be worked out to the second.
 */
#include "demo/samples/sample_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "support/fake_clock.h"
#include "support/temp_home.h"

namespace quorvel {
namespace {

using testing::TempHome;

TEST(SampleFiles, EverySampleHasItsExactSize) {
  std::set<std::string_view> names;
  for (const SampleSpec& sample : sample_set()) {
    names.insert(sample.rel);
    if (sample.kind == SampleKind::zip) continue;
    EXPECT_EQ(sample_bytes(sample).size(), sample.size) << sample.rel;
  }
  // Paths are gathered in a set, so a path used twice lowers the count and fails here.
  EXPECT_EQ(names.size(), 33u);
}

TEST(SampleFiles, ZipHoldsTheLooseProjectFiles) {
  const auto& set = sample_set();
  const auto zip = std::ranges::find(set, std::string_view("Downloads/project-assets.zip"), &SampleSpec::rel);
  ASSERT_NE(zip, set.end());
  const std::string bytes = sample_bytes(*zip);
  for (std::string_view name : {"logo.svg", "brand.pdf", "fonts/Inter.ttf"}) {
    EXPECT_NE(bytes.find(name), std::string::npos) << name;
  }
  // The text can be read in the raw archive bytes, which needs an entry stored without
  // compression.
  EXPECT_NE(bytes.find("brand book"), std::string::npos);
}

TEST(SampleFiles, WrittenWithTheirAgesAndAccessTimeLeftAlone) {
  TempHome home;
  testing::FakeClock clock(1'790'000'000);
  const auto root = home.path("sandbox");
  ASSERT_TRUE(write_sample_set(root, clock));
  for (const SampleSpec& sample : sample_set()) {
    struct stat facts {};
    ASSERT_EQ(::stat((root / sample.rel).c_str(), &facts), 0) << sample.rel;
    EXPECT_EQ(facts.st_mtim.tv_sec, clock.now_unix() - sample.age_days * 86400 - 3600) << sample.rel;
    // The access time comes from the machine's clock and the modification time from the fake one,
    // so equal values would mean that both had been set.
    EXPECT_NE(facts.st_atim.tv_sec, facts.st_mtim.tv_sec) << sample.rel;
    if (sample.size) {
      EXPECT_EQ(uint64_t(facts.st_size), sample.size) << sample.rel;
    }
  }
}

TEST(SampleFiles, WriteFailureAnswersTheSystemsText) {
  TempHome home;
  // A plain file stands where the root folder should be, so creating "Downloads" below it fails
  // before anything is opened.
  home.write("blocker", "a file where a folder should be");
  const auto failed = write_sample_file(home.path("blocker"), "Downloads/a.txt", "x", 1, Clock::system());
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().message, "Not a directory");
}

}  // namespace
}  // namespace quorvel
