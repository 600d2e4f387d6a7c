/*
 * Estimates how large images would become after a job, without writing results. Each file is sized
 * with stat, then loaded and planned. A small image or an icon is encoded in full, while a larger
 * one has sixteen crops encoded and their summed size scaled up by area. A failure ends up as text
 * in that image's estimate, so a list always keeps one entry per path, and the list is finally
 * turned into JSON.
 */
#include "imagetools/image_estimate.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "imagetools/image_workers.h"
#include "platform/os_error.h"

namespace quorvel {
namespace {

// The sample's first pixel along one side: centred, within the image.
uint32_t sample_start(uint32_t centre, uint32_t side, uint32_t sample) {
  // The subtraction is done in signed 64 bits because a centre nearer the edge than half a sample
  // goes below zero: centre 50 with sample 219 gives 50 - 109 = -59, which becomes 0.
  const int64_t start = int64_t(centre) - int64_t(sample / 2);
  // The upper bound side - sample keeps the crop inside the image, and needs sample <= side, which
  // the grid ensures.
  return uint32_t(std::min<int64_t>(std::max<int64_t>(start, 0), int64_t(side) - sample));
}

Result<uint64_t> sampled_size(const Raster& image, ImageFormat target, const Job& job) {
  const SampleGrid grid = estimate_sample_grid(image.width, image.height);
  uint64_t sum = 0;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      auto bytes = encode_image(crop(image, grid.left[c], grid.top[r], grid.width, grid.height), target, job);
      // One sample that fails to encode ends the estimate, since a sum with fewer than sixteen
      // samples would be scaled by the wrong area.
      if (!bytes) return bytes.error();
      sum += bytes->size();
    }
  return scaled_sample_sum(sum, image.width, image.height, grid);
}

}  // namespace

SampleGrid estimate_sample_grid(uint32_t width, uint32_t height) {
  SampleGrid grid;
  grid.width = std::min(width, kEstimateSampleSide);
  grid.height = std::min(height, kEstimateSampleSide);
  for (int i = 0; i < 4; ++i) {
    // The centres lie at 1/8, 3/8, 5/8 and 7/8 of the side. On short sides the samples overlap,
    // and a side below the sample size gives four equal starts at 0.
    grid.left[i] = sample_start(uint32_t((i + 0.5) * width * 0.25), width, grid.width);
    grid.top[i] = sample_start(uint32_t((i + 0.5) * height * 0.25), height, grid.height);
  }
  return grid;
}

uint64_t scaled_sample_sum(uint64_t sum, uint32_t width, uint32_t height, const SampleGrid& grid) {
  // A 64-bit sum times two 32-bit sides always fits in 128 bits. The grid's sides must not be
  // zero, as they are the divisor.
  const unsigned __int128 scaled = (unsigned __int128)sum * width * height / (16ull * grid.width * grid.height);
  return uint64_t(scaled);
}

ImageEstimate estimate_image(const std::string& path, const Job& job, const HeifConverter& heif) {
  ImageEstimate estimate;
  estimate.path = path;
  struct stat facts;
  if (::stat(path.c_str(), &facts) != 0) {
    // errno is read straight after stat, before another call can change it. Both sizes stay 0
    // here.
    estimate.error = numbered_os_error(errno).message;
    return estimate;
  }
  estimate.beforeBytes = uint64_t(facts.st_size);
  // Runs after beforeBytes is set, so an image that cannot be planned still reports its present
  // size.
  auto plan = load_and_plan(path, job, ResampleFilter::triangle, heif);
  if (!plan) {
    estimate.error = plan.error().message;
    return estimate;
  }
  // Uses the plan's target rather than job.format, because the job may say keep, which names no
  // concrete format.
  const bool whole = plan->image.pixels() <= kWholeEstimatePixels || plan->target == ImageFormat::ico;
  if (whole) {
    auto bytes = encode_image(plan->image, plan->target, job);
    if (bytes) estimate.afterBytes = bytes->size();
    else estimate.error = bytes.error().message;
    return estimate;
  }
  auto size = sampled_size(plan->image, plan->target, job);
  if (size) estimate.afterBytes = *size;
  else estimate.error = size.error().message;
  return estimate;
}

// A worker that fails is answered by the second callback, which builds an estimate with the path,
// zero sizes and the reason, so results still line up with job.paths.
std::vector<ImageEstimate> estimate_images(const Job& job, const EstimateOne& estimate) {
  return run_in_groups<ImageEstimate>(
      job.paths.size(), 4, [&](size_t i) { return estimate(job.paths[i]); },
      [&](size_t i, std::string reason) { return ImageEstimate{job.paths[i], 0, 0, std::move(reason)}; });
}

std::vector<ImageEstimate> estimate_images(const Job& job, const HeifConverter& heif) {
  return estimate_images(job, [&](const std::string& path) { return estimate_image(path, job, heif); });
}

nlohmann::ordered_json image_estimates_json(const std::vector<ImageEstimate>& estimates) {
  auto list = nlohmann::ordered_json::array();
  for (const auto& e : estimates)
    list.push_back({{"path", e.path},
                    {"beforeBytes", e.beforeBytes},
                    {"afterBytes", e.afterBytes},
                    {"error", e.error ? nlohmann::ordered_json(*e.error) : nlohmann::ordered_json(nullptr)}});
  return list;
}

}  // namespace quorvel
