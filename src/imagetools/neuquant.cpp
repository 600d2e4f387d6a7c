/*
 * Learns a palette by letting a row of neurons compete for sampled pixels, then maps pixels to its
 * entries. The constructor does all the learning: it spreads the neurons along an even ramp,
 * learn() passes pixels to contest() and pulls the winner and its neighbours towards them, and the
 * rounded positions become the palette. palette() and index_of() read only that rounded copy.
 * index_of() also fills a cache, so it changes the object.
 */
#include "imagetools/neuquant.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace quorvel {
namespace {

constexpr int kCycles = 100;
constexpr double kBeta = 1.0 / 1024;
constexpr double kBetaGamma = 1.0;  // beta × gamma (gamma 1024)
constexpr int kRadiusDecrease = 30;
constexpr int kPrimes[] = {499, 491, 487, 503};

}  // namespace

NeuQuant::NeuQuant(const std::vector<uint8_t>& rgba, int colours, int sample_factor) {
  // The upper bound of 256 lets an entry's index fit the uint8_t that index_of() returns.
  const int n = std::clamp(colours, 2, 256);
  network_.resize(n);
  bias_.assign(n, 0);
  frequency_.assign(n, 1.0 / n);
  for (int i = 0; i < n; ++i) network_[i] = {i * 256.0 / n, i * 256.0 / n, i * 256.0 / n, i * 256.0 / n};
  learn(rgba, std::clamp(sample_factor, 1, 30));
  colours_.resize(n);
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < 4; ++c) colours_[i][c] = uint8_t(std::clamp(std::lround(network_[i][c]), 0L, 255L));
}

int NeuQuant::contest(const double pixel[4]) {
  double best = 1e30, best_biased = 1e30;
  int best_at = 0, best_biased_at = 0;
  for (size_t i = 0; i < network_.size(); ++i) {
    double distance = 0;
    for (int c = 0; c < 4; ++c) distance += std::abs(network_[i][c] - pixel[c]);
    if (distance < best) best = distance, best_at = int(i);
    const double biased = distance - bias_[i];
    if (biased < best_biased) best_biased = biased, best_biased_at = int(i);
    frequency_[i] -= kBeta * frequency_[i];
    bias_[i] += kBetaGamma * frequency_[i];
  }
  // The closest neuron is charged here, while the one returned is the closest after bias. A neuron
  // that seldom comes closest builds up bias, which lowers its biased distance until it gets
  // picked too.
  frequency_[best_at] += kBeta;
  bias_[best_at] -= kBetaGamma;
  return best_biased_at;
}

void NeuQuant::move_towards(int neuron, double alpha, const double pixel[4]) {
  for (int c = 0; c < 4; ++c) network_[neuron][c] += alpha * (pixel[c] - network_[neuron][c]);
}

void NeuQuant::learn(const std::vector<uint8_t>& rgba, int sample_factor) {
  const size_t pixels = rgba.size() / 4;
  if (pixels == 0) return;
  const int alpha_decrease = 30 + (sample_factor - 1) / 3;
  const size_t samples = std::max<size_t>(1, pixels / sample_factor);
  const size_t delta = std::max<size_t>(1, samples / kCycles);
  double alpha = 1.0;
  double radius = network_.size() / 8.0;
  int rad = int(radius);
  if (rad <= 1) rad = 0;
  size_t step = 1;
  // A prime that does not divide the pixel count makes the walk reach every pixel before repeating
  // one: 998 pixels (2 × 499) pass over 499 and take 491.
  for (int prime : kPrimes)
    if (pixels % prime != 0) {
      step = prime;
      break;
    }
  if (pixels < size_t(kPrimes[3])) step = 1;
  size_t at = 0;
  for (size_t i = 1; i <= samples; ++i) {
    const double pixel[4] = {double(rgba[at * 4]), double(rgba[at * 4 + 1]), double(rgba[at * 4 + 2]), double(rgba[at * 4 + 3])};
    const int winner = contest(pixel);
    move_towards(winner, alpha, pixel);
    for (int d = 1; d < rad; ++d) {
      // The pull fades with distance from the winner: with rad 32, as 256 colours start, a neuron
      // 16 places away moves by 768/1024 = 0.75 of alpha.
      const double strength = alpha * double(rad * rad - d * d) / double(rad * rad);
      if (winner - d >= 0) move_towards(winner - d, strength, pixel);
      if (winner + d < int(network_.size())) move_towards(winner + d, strength, pixel);
    }
    at = (at + step) % pixels;
    if (i % delta == 0) {
      alpha -= alpha / alpha_decrease;
      radius -= radius / kRadiusDecrease;
      rad = int(radius);
      if (rad <= 1) rad = 0;
    }
  }
}

std::vector<uint8_t> NeuQuant::palette() const {
  std::vector<uint8_t> out;
  for (const auto& colour : colours_) out.insert(out.end(), colour.begin(), colour.end());
  return out;
}

uint8_t NeuQuant::index_of(const uint8_t rgba[4]) {
  uint32_t key;
  std::memcpy(&key, rgba, 4);
  if (auto found = nearest_.find(key); found != nearest_.end()) return found->second;
  int best = 1 << 30;
  uint8_t best_at = 0;
  for (size_t i = 0; i < colours_.size(); ++i) {
    int distance = 0;
    for (int c : {2, 1, 0, 3}) {
      const int d = int(colours_[i][c]) - rgba[c];
      distance += d * d;
    }
    // Strictly less, so equal distances keep the lowest index.
    if (distance < best) best = distance, best_at = uint8_t(i);
  }
  nearest_.emplace(key, best_at);
  return best_at;
}

}  // namespace quorvel
