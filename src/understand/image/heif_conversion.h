// HEIC, HEIF and AVIF pictures are read through libheif's heif-convert, which writes the primary
// picture, turned by the file's own transformations, as a PNG file. Used by the image tools and the
// recognition tool. The converter runs as a child with argv only, a time limit and a memory cap;
// safe on several threads at once (each conversion has its own private folder).
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>

#include "util/image_data_bounds.h"

namespace quorvel {

// The converter: an absolute program path (tests pass a stub), a time limit, since a batch holds
// the database lock while it runs, and a memory cap: a file can make it build pictures its header
// does not state (grids of grids, images beside the primary one), and a few bytes can code a huge
// one. Callers refuse a picture whose header states more than kMaxImagePixels before converting it.
struct HeifConverter {
  std::filesystem::path program = "/usr/bin/heif-convert";
  std::chrono::milliseconds limit{120'000};
  // The largest picture the tools read, at six bytes a pixel (16-bit RGB), and room for the decoder.
  uint64_t memory = kMaxImagePixels * 6 + (256u << 20);
  // The memory each picture's decoding may take in its own child (the image tools'
  // decode_in_child.h, kDecodingMemory), the converter's picture as every other.
  uint64_t decoding_memory = kMaxImagePixels * 16 + (256u << 20);
};

// The converted PNG, in a private temporary folder that goes with this value.
class ConvertedPicture {
 public:
  explicit ConvertedPicture(std::filesystem::path folder) : folder_(std::move(folder)) {}
  ConvertedPicture(ConvertedPicture&& other) noexcept : folder_(std::exchange(other.folder_, {})) {}
  ConvertedPicture& operator=(ConvertedPicture&&) = delete;
  ~ConvertedPicture();

  std::filesystem::path png() const { return folder_ / "image.png"; }

 private:
  std::filesystem::path folder_;
};

// The picture at `path` converted to PNG; none when no private folder can be made, or when the
// converter fails, runs past its limit or its cap, or writes no picture (past its cap it may end
// without a picture and without saying so).
std::optional<ConvertedPicture> convert_heif_picture(const std::filesystem::path& path, const HeifConverter& converter);

}  // namespace quorvel
