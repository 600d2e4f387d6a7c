// Hostile image files are refused quickly: each kept fuzz reproducer and crafted header is decoded
// beside a small real picture of the same format (tests/fixtures/image). Goal: every hostile file
// refused within 5 s, however large the image it claims to be.
// Run: build/bench/image_codecs_bench
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "beside_peer.h"
#include "imagetools/image_codecs.h"
#include "support/image_bytes.h"

namespace {

using namespace quorvel;

std::string fixture(const std::string& relative) {
  std::ifstream in(std::string(QUORVEL_FIXTURES) + "/" + relative, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string huge_tiff() {
  using testing::tiff_long;
  using testing::tiff_short;
  return testing::tiff_bytes(false, {tiff_long(256, 100'000), tiff_long(257, 100'000), tiff_short(258, 8),
                                     tiff_short(262, 2), tiff_long(273, 8), tiff_short(277, 3),
                                     tiff_long(278, 100'000), tiff_long(279, 1)});
}

struct Hostile {
  const char* name;
  Result<Raster> (*decode)(std::string_view);
  std::string bytes;
  std::string real;  // a small real picture of the same format
};

const std::vector<Hostile>& hostile_files() {
  static const std::vector<Hostile> files = {
      {"GIF frame over INT_MAX pixels", decode_gif, fixture("fuzz/decode_gif_fuzz/frame-over-int-max.gif"),
       fixture("image/photo.gif")},
      {"GIF frame larger than its screen", decode_gif, fixture("fuzz/decode_gif_fuzz/huge-frame-small-screen.gif"),
       fixture("image/photo.gif")},
      {"PNG of 100 million rows cut short", decode_png, fixture("fuzz/decode_png_fuzz/tall-cut-short.png"),
       fixture("image/retina.png")},
      {"JPEG header of 65500x65500", decode_jpeg, testing::jpeg_bytes(65500, 65500), fixture("image/photo.jpg")},
      {"WebP header of 16383x16383", decode_webp, testing::webp_lossless_bytes(16383, 16383),
       fixture("image/lossless.webp")},
      {"TIFF header of 100000x100000", decode_tiff, huge_tiff(), fixture("image/photo.tif")},
  };
  return files;
}

void BM_HostileBesideRealPicture(benchmark::State& state) {
  const Hostile& file = hostile_files()[static_cast<size_t>(state.range(0))];
  state.SetLabel(file.name);
  quorvel::bench::time_beside_peer(
      state, {"hostile", [&] { return quorvel::bench::timed([&] { return !file.decode(file.bytes).ok(); }); }},
      {"real", [&] { return quorvel::bench::timed([&] { return file.decode(file.real).ok(); }); }});
}
BENCHMARK(BM_HostileBesideRealPicture)->DenseRange(0, 5)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
