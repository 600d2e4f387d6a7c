// The image tools against their peers in the same run: optimize_png over a made corpus (a
// screenshot, text, a photo-like image, a palette image) beside `optipng -o2`, reporting the total
// size and time ratios (goal: size within 2 % at no more than half the time); and a 4000 × 3000
// JPEG made 1000 wide beside `convert -filter Lanczos -resize` (goal: no slower). A peer that is
// not installed is skipped.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/bounded_child.h"
#include "imagetools/image_codecs.h"
#include "imagetools/image_steps.h"
#include "imagetools/png_optimize.h"

namespace {

namespace fs = std::filesystem;
using namespace quorvel;
using Clock = std::chrono::steady_clock;

// Large flat areas in four colours, with an alpha of 255 everywhere, so the fourth channel carries
// no information.
Raster screenshot(uint32_t w, uint32_t h) {
  Raster image = make_raster(w, h, 4);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      uint8_t* px = &image.data[(size_t(y) * w + x) * 4];
      // Where areas overlap, the bar wins over the panel and the panel over the buttons. Button
      // cells are 120 by 60 pixels: at x = 300, y = 300 the sum is 2 + 5 = 7, so that cell is a
      // button.
      const bool bar = y < 40, panel = x < 240, button = (x / 120 + y / 60) % 7 == 0;
      px[0] = bar ? 40 : panel ? 230 : button ? 70 : 250;
      px[1] = bar ? 40 : panel ? 232 : button ? 130 : 250;
      px[2] = bar ? 48 : panel ? 236 : button ? 220 : 250;
      px[3] = 255;
    }
  return image;
}

Raster text_page(uint32_t w, uint32_t h) {
  Raster image = make_raster(w, h, 3);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      // Lines are 24 rows high with ink in the first 14, and characters are 9 columns wide with
      // ink in the first 6. The modulo 11 term varies the strokes from one character to the next,
      // and the last term leaves every thirteenth cell of a line blank.
      const bool ink = (y % 24) < 14 && (x % 9) < 6 && ((x * 7 + y * 3 + (x / 9) * 13) % 11) < 6 && (x / 9 + y / 24) % 13 != 0;
      std::fill_n(&image.data[(size_t(y) * w + x) * 3], 3, ink ? 20 : 255);
    }
  return image;
}

// Smooth gradients with a little noise on top. The generator starts from a constant, so the
// picture is the same on every run.
Raster photo_like(uint32_t w, uint32_t h) {
  Raster image = make_raster(w, h, 3);
  uint32_t noise = 12345;
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      noise = noise * 1103515245 + 12345;
      // The product above wraps at 32 bits, which is well defined for unsigned values. The upper
      // half is used because the low bits of such a generator repeat quickly. The result lies
      // between -4 and 4.
      const int n = int((noise >> 16) % 9) - 4;
      uint8_t* px = &image.data[(size_t(y) * w + x) * 3];
      // With these constants red stays within 36 to 204, so the clamp changes nothing; it keeps
      // the cast to a byte valid if the amplitudes are raised.
      px[0] = uint8_t(std::clamp(int(120 + 80 * std::sin(x * 0.01) + n), 0, 255));
      px[1] = uint8_t(std::clamp(int(110 + 60 * std::cos(y * 0.013) + n), 0, 255));
      px[2] = uint8_t(std::clamp(int(90 + (x + y) % 90 + n), 0, 255));
    }
  return image;
}

Raster palette_image(uint32_t w, uint32_t h) {
  Raster image = make_raster(w, h, 3);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      // Blocks of 16 by 16 pixels take one of 40 colours, few enough for an 8-bit palette although
      // the raster is stored as RGB. The largest index, 39, gives 234, 60 and 157, so no channel
      // overflows a byte.
      const uint8_t index = uint8_t(((x / 16) * 3 + (y / 16) * 5) % 40);
      uint8_t* px = &image.data[(size_t(y) * w + x) * 3];
      px[0] = uint8_t(index * 6), px[1] = uint8_t(255 - index * 5), px[2] = uint8_t(index * 3 + 40);
    }
  return image;
}

// The encoded images stay in memory; the folder is for the files exchanged with optipng.
struct Corpus {
  fs::path folder;
  std::vector<std::string> pngs;  // libpng's default writer, as most programs save them
  Corpus() {
    std::string pattern = (fs::temp_directory_path() / "quorvel-image-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    for (const Raster& image : {screenshot(1440, 900), text_page(1240, 1754), photo_like(1200, 800), palette_image(1000, 1000)})
      pngs.push_back(encode_png(image).value());
  }
  ~Corpus() { fs::remove_all(folder); }
};

const Corpus& corpus() {
  static const Corpus made;
  return made;
}

// The stream closes before the function returns, so a program started next reads the complete
// file.
void write_file(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

void BM_OptimizePngCorpus(benchmark::State& state) {
  uint64_t before = 0, after = 0;
  for (auto _ : state) {
    // Each pass covers the whole corpus, so the totals start again and the counters describe the
    // last pass.
    before = after = 0;
    for (const std::string& png : corpus().pngs) {
      before += png.size();
      after += optimize_png(png).value().size();
    }
  }
  state.counters["bytes_before"] = double(before);
  state.counters["bytes_after"] = double(after);
}
BENCHMARK(BM_OptimizePngCorpus)->Unit(benchmark::kMillisecond)->Iterations(3);

// Both sides in one run: size and time ratios of ours to optipng -o2 (size goal ≤ 1.02, time ≤ 0.5).
void BM_OptimizePngBesideOptipng(benchmark::State& state) {
  const fs::path optipng = "/usr/bin/optipng";
  if (!fs::exists(optipng)) {
    state.SkipWithError("optipng is not installed");
    return;
  }
  double ours_seconds = 0, peer_seconds = 0;
  uint64_t ours_bytes = 0, peer_bytes = 0;
  for (auto _ : state) {
    ours_seconds = peer_seconds = 0;
    ours_bytes = peer_bytes = 0;
    for (size_t i = 0; i < corpus().pngs.size(); ++i) {
      // Our side is timed from memory to memory. The peer's time also includes starting the
      // process and reading and writing its files.
      const auto start = Clock::now();
      ours_bytes += optimize_png(corpus().pngs[i]).value().size();
      ours_seconds += std::chrono::duration<double>(Clock::now() - start).count();
      const fs::path in = corpus().folder / ("in" + std::to_string(i) + ".png");
      const fs::path out = corpus().folder / ("out" + std::to_string(i) + ".png");
      // The input is written before the peer's clock starts, so preparing it does not count
      // against the peer.
      write_file(in, corpus().pngs[i]);
      // Without this, a result left by an earlier pass could be measured as if it were new. If the
      // peer writes nothing, file_size below throws.
      fs::remove(out);
      const auto peer_start = Clock::now();
      run_program(optipng, {"-quiet", "-o2", "-strip", "all", "-out", out.string(), in.string()}, std::chrono::minutes(5), 4096);
      peer_seconds += std::chrono::duration<double>(Clock::now() - peer_start).count();
      peer_bytes += fs::file_size(out);
    }
  }
  // Values below 1 mean ours is smaller or faster: 980,000 bytes against 1,000,000 gives 0.98.
  state.counters["size_ratio"] = double(ours_bytes) / double(peer_bytes);
  state.counters["time_ratio"] = ours_seconds / peer_seconds;
}
BENCHMARK(BM_OptimizePngBesideOptipng)->Unit(benchmark::kMillisecond)->Iterations(1);

struct LargeJpeg {
  fs::path folder;
  fs::path path;
  LargeJpeg() {
    std::string pattern = (fs::temp_directory_path() / "quorvel-jpeg-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    path = folder / "photo.jpg";
    write_file(path, encode_jpeg(photo_like(4000, 3000), 90).value());
  }
  ~LargeJpeg() { fs::remove_all(folder); }
};

// Decode, Lanczos3 to 1000 wide and encode, as the batch does, beside ImageMagick (time goal ≤ 1.0).
void BM_ResizeJpegBesideConvert(benchmark::State& state) {
  // Making and encoding 12 million pixels takes a while, so it happens once, before the timed
  // loop.
  static const LargeJpeg jpeg;
  Job job;
  job.format = ImageFormat::jpeg;
  job.quality = 85;
  job.resize = Resize{Resize::Mode::width, 1000};
  double ours_seconds = 0, peer_seconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    // This side reads the file but keeps the encoded result in memory, while the peer also writes
    // its output to disk.
    auto plan = load_and_plan(jpeg.path.string(), job, ResampleFilter::lanczos3, HeifConverter{});
    benchmark::DoNotOptimize(encode_image(plan.value().image, ImageFormat::jpeg, job).value());
    ours_seconds += std::chrono::duration<double>(Clock::now() - start).count();
    // The break below stops at the first path that exists, so the peer runs at most once per
    // iteration even if both are present.
    for (const char* convert : {"/usr/bin/convert", "/usr/local/bin/convert"}) {
      if (!fs::exists(convert)) continue;
      const auto peer_start = Clock::now();
      run_program(convert, {jpeg.path.string(), "-filter", "Lanczos", "-resize", "1000", "-quality", "85",
                            (jpeg.folder / "peer.jpg").string()},
                  std::chrono::minutes(5), 4096);
      peer_seconds += std::chrono::duration<double>(Clock::now() - peer_start).count();
      break;
    }
  }
  // Without a peer the sum stays 0, and the counter is left out instead of dividing by zero. The
  // time the library prints covers both sides, so the ratio is the figure to compare.
  if (peer_seconds > 0) state.counters["time_ratio"] = ours_seconds / peer_seconds;
}
BENCHMARK(BM_ResizeJpegBesideConvert)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
