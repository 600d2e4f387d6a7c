/*
 * Scales a raster in two passes, horizontal then vertical, so the work per output sample grows
 * with the sum of the two tap counts and not their product. taps_for first turns each axis into a
 * table of input positions and normalised weights, which both passes only read. Each parallel task
 * writes just its own row, so no locking is needed. The vertical pass reads several rows of the
 * intermediate buffer, so it can start only once the horizontal pass has finished.
 */
#include "imagetools/resample.h"

#include <algorithm>
#include <cmath>

#include <tbb/parallel_for.h>

namespace quorvel {
namespace {

constexpr double kPi = 3.14159265358979323846;

double sinc(double x) { return x == 0 ? 1 : std::sin(kPi * x) / (kPi * x); }

// Half-width in input pixels before widening. It has to reach as far as weight_of is non-zero, or
// taps_for would leave out pixels that contribute.
double support_of(ResampleFilter filter) {
  switch (filter) {
    case ResampleFilter::triangle: return 1;
    case ResampleFilter::lanczos3: return 3;
    case ResampleFilter::area: return 0.5;
  }
  return 1;
}

double weight_of(ResampleFilter filter, double x) {
  x = std::abs(x);
  switch (filter) {
    case ResampleFilter::triangle: return x < 1 ? 1 - x : 0;
    case ResampleFilter::lanczos3: return x < 3 ? sinc(x) * sinc(x / 3) : 0;
    // The edge counts as inside, so a pixel centre exactly on it feeds both neighbours: going from
    // 3 pixels to 2 averages pixels 0 and 1, then 1 and 2.
    case ResampleFilter::area: return x <= 0.5 ? 1 : 0;
  }
  return 0;
}

// For each output position along one axis: the first input index and the normalised weights.
struct Taps {
  std::vector<uint32_t> first;
  std::vector<uint32_t> count;
  std::vector<float> weights;  // `stride` per output position
  size_t stride = 0;
};

Taps taps_for(uint32_t in, uint32_t out, ResampleFilter filter) {
  const double ratio = double(in) / out;
  const double scale = std::max(1.0, ratio);  // widen the filter when shrinking
  const double support = support_of(filter) * scale;
  Taps taps;
  taps.stride = size_t(std::ceil(support) * 2 + 2);
  taps.first.resize(out);
  taps.count.resize(out);
  taps.weights.assign(size_t(out) * taps.stride, 0);
  for (uint32_t o = 0; o < out; ++o) {
    const double centre = (o + 0.5) * ratio;
    const int64_t left = std::max<int64_t>(0, int64_t(std::floor(centre - support)));
    const int64_t right = std::min<int64_t>(in, int64_t(std::ceil(centre + support)));
    double total = 0;
    size_t n = 0;
    for (int64_t i = left; i < right && n < taps.stride; ++i, ++n) {
      const double w = weight_of(filter, (i + 0.5 - centre) / scale);
      taps.weights[o * taps.stride + n] = float(w);
      total += w;
    }
    if (total == 0) {  // a box narrower than one pixel: take the nearest
      taps.weights[o * taps.stride] = 1;
      n = 1;
      total = 1;
      taps.first[o] = uint32_t(std::min<int64_t>(in - 1, int64_t(centre)));
    } else {
      taps.first[o] = uint32_t(left);
    }
    // Dividing by the sum keeps a flat area at its own brightness, also at the borders, where part
    // of the window was cut off.
    for (size_t k = 0; k < n; ++k) taps.weights[o * taps.stride + k] /= float(total);
    taps.count[o] = uint32_t(n);
  }
  return taps;
}

}  // namespace

Raster resample(const Raster& image, uint32_t width, uint32_t height, ResampleFilter filter) {
  width = std::max(width, 1u);
  height = std::max(height, 1u);
  const int ch = image.channels;
  const Taps across = taps_for(image.width, width, filter);
  const Taps down = taps_for(image.height, height, filter);
  // Horizontal pass into floats, then vertical pass into the output layout.
  std::vector<float> middle(size_t(width) * image.height * ch);
  tbb::parallel_for(uint32_t(0), image.height, [&](uint32_t y) {
    std::vector<float> row(size_t(image.width) * ch);
    for (size_t i = 0; i < row.size(); ++i) row[i] = sample_at(image, size_t(y) * image.width + i / ch, int(i % ch));
    float* dest = &middle[size_t(y) * width * ch];
    for (uint32_t x = 0; x < width; ++x) {
      const float* weights = &across.weights[x * across.stride];
      const float* source = &row[size_t(across.first[x]) * ch];
      for (int c = 0; c < ch; ++c) {
        float sum = 0;
        for (uint32_t k = 0; k < across.count[x]; ++k) sum += weights[k] * source[k * ch + c];
        dest[x * ch + c] = sum;
      }
    }
  });
  Raster out = make_raster(width, height, ch, image.sample);
  tbb::parallel_for(uint32_t(0), height, [&](uint32_t y) {
    std::vector<float> row(size_t(width) * ch, 0.0f);
    const float* weights = &down.weights[y * down.stride];
    for (uint32_t k = 0; k < down.count[y]; ++k) {
      const float* source = &middle[size_t(down.first[y] + k) * width * ch];
      const float w = weights[k];
      for (size_t i = 0; i < row.size(); ++i) row[i] += w * source[i];
    }
    const size_t base = size_t(y) * width * ch;
    if (out.sample == Sample::u8) {
      // Lanczos has negative weights, so a sum can leave 0 to 1; the clamp keeps the cast in range
      // and the added 0.5 rounds to nearest.
      for (size_t i = 0; i < row.size(); ++i) out.data[base + i] = uint8_t(std::clamp(row[i], 0.0f, 1.0f) * 255.0f + 0.5f);
    } else {
      for (size_t i = 0; i < row.size(); ++i) set_sample(out, size_t(y) * width + i / ch, int(i % ch), row[i]);
    }
  });
  return out;
}

// A 4000 × 3000 picture in a box of 1024 gets scale 0.256 and becomes 1024 × 768. A picture
// smaller than the box is enlarged to it.
void fit_inside(uint32_t width, uint32_t height, double box, uint32_t& out_width, uint32_t& out_height) {
  const double scale = std::min(box / width, box / height);
  out_width = uint32_t(std::max(1.0, std::round(width * scale)));
  out_height = uint32_t(std::max(1.0, std::round(height * scale)));
}

}  // namespace quorvel
