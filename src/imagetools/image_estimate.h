// The size estimate of an image job: per image, the file's size now and about how big it would be
// after the job, encoding 16 samples of large images. Body of the estimate_images command; reads
// the image files only, takes no lock, runs at most 4 images at once on scoped threads.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "imagetools/image_job.h"
#include "imagetools/image_steps.h"

namespace quorvel {

struct ImageEstimate {
  std::string path;
  uint64_t beforeBytes = 0;
  uint64_t afterBytes = 0;
  std::optional<std::string> error;
};

// Images up to this many pixels (and every icon) are encoded whole.
constexpr uint64_t kWholeEstimatePixels = 1'536'000;
constexpr uint32_t kEstimateSampleSide = 219;

struct SampleGrid {
  uint32_t width = 0;   // of one sample
  uint32_t height = 0;
  uint32_t left[4] = {};
  uint32_t top[4] = {};
};

// Where the 4 × 4 samples of a width × height image lie.
SampleGrid estimate_sample_grid(uint32_t width, uint32_t height);
// sum × width × height ÷ (16 × sample width × sample height), fraction dropped.
uint64_t scaled_sample_sum(uint64_t sum, uint32_t width, uint32_t height, const SampleGrid& grid);

ImageEstimate estimate_image(const std::string& path, const Job& job, const HeifConverter& heif);

// The estimates in the order of the job's paths; `estimate` is estimate_image but for tests.
using EstimateOne = std::function<ImageEstimate(const std::string& path)>;
std::vector<ImageEstimate> estimate_images(const Job& job, const EstimateOne& estimate);
std::vector<ImageEstimate> estimate_images(const Job& job, const HeifConverter& heif);

nlohmann::ordered_json image_estimates_json(const std::vector<ImageEstimate>& estimates);

}  // namespace quorvel
