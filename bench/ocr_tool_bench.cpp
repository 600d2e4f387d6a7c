// The recognition tool on the pictures whose reading the tests only check for words, timed against
// the limit the program gives one picture (kOcrImageLimit, 10 s) and against the `tesseract`
// command on the same file, both with one engine thread:
//  - a 12-megapixel phone photo of a receipt (the tool reads it at 2600 pixels on its longer side);
//  - a 5K screenshot with 13 to 15 pixel text (the tool reads it at its own size).
// Counters: `tool_s` per picture, `share_of_limit` = tool_s / 10 s (goal <= 0.5, so a busy machine
// still reads it; above 1 the program would have given up), `ratio` = tool / tesseract. A run that
// gives no text is an error.
// Run: build/bench/ocr_tool_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/bounded_child.h"
#include "support/temp_home.h"
#include "support/text_image.h"
#include "understand/ocr/ocr_helper.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Holds the pictures, and the runtime folder the tool is installed into.
const quorvel::testing::TempHome& scratch() {
  static const quorvel::testing::TempHome home;
  return home;
}

const fs::path& phone_photo() {
  static const fs::path photo = [] {
    const auto path = scratch().path("IMG_0412.jpg");
    if (!quorvel::testing::write_receipt_photo(path)) std::abort();
    return path;
  }();
  return photo;
}

const fs::path& screenshot_5k() {
  static const fs::path shot = [] {
    const auto path = scratch().path("Screenshot.png");
    if (!quorvel::testing::write_screenshot(path, 5120, 2880, quorvel::testing::invoice_mail_lines())) std::abort();
    return path;
  }();
  return shot;
}

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void BM_PictureWithinTheLimit(benchmark::State& state, const fs::path& (*picture)()) {
  const fs::path& file = picture();
  if (!quorvel::ocr_helper_path()) {
    state.SkipWithError("the recognition tool could not be installed");
    return;
  }
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    // Far beyond the limit, so a run that misses it is still timed: share_of_limit shows it.
    const auto text = quorvel::run_ocr_helper({file.string()}, std::chrono::seconds(300));
    const double our_time = seconds_since(start);
    start = Clock::now();
    const auto run = quorvel::run_program("/usr/bin/tesseract", {file.string(), "-"}, std::chrono::seconds(300),
                                          1 << 22, {"OMP_THREAD_LIMIT=1"});
    theirs += seconds_since(start);
    if (!text || !run.exited_with(0)) {
      state.SkipWithError("a run gave no text");
      return;
    }
    ours += our_time;
    state.SetIterationTime(our_time);
  }
  const double n = static_cast<double>(state.iterations());
  const double limit = static_cast<double>(quorvel::kOcrImageLimit.count());
  state.counters["tool_s"] = ours / n;
  state.counters["tesseract_s"] = theirs / n;
  state.counters["share_of_limit"] = ours / n / limit;
  state.counters["ratio"] = ours / theirs;
}
BENCHMARK_CAPTURE(BM_PictureWithinTheLimit, phone_photo, phone_photo)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_PictureWithinTheLimit, screenshot_5k, screenshot_5k)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
