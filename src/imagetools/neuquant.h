// NeuQuant: Kohonen-network colour quantisation over RGBA pixels, used for GIF palettes and for the
// small-PNG reduction of images with transparency. One instance per image; not shared between threads.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace quorvel {

class NeuQuant {
 public:
  // Learns `colours` (2..256) from RGBA pixels, visiting every `sample_factor`-th (1..30) of them.
  NeuQuant(const std::vector<uint8_t>& rgba, int colours, int sample_factor);

  // The palette as RGBA entries, `colours` × 4 bytes.
  std::vector<uint8_t> palette() const;
  // The index of the entry nearest to the pixel (blue, green, red and alpha compared).
  uint8_t index_of(const uint8_t rgba[4]);

 private:
  void learn(const std::vector<uint8_t>& rgba, int sample_factor);
  int contest(const double pixel[4]);
  void move_towards(int neuron, double alpha, const double pixel[4]);

  std::vector<std::array<double, 4>> network_;
  std::vector<double> bias_;
  std::vector<double> frequency_;
  std::vector<std::array<uint8_t, 4>> colours_;
  std::unordered_map<uint32_t, uint8_t> nearest_;
};

}  // namespace quorvel
