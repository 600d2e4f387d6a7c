// The chunk layer of PNG files for the optimiser: splitting a file into checked chunks, writing
// chunks with their CRC, and the list of metadata chunks an optimised file keeps. Pure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace quorvel {

struct PngChunk {
  std::string type;
  std::string data;
};

// The chunks from IHDR to IEND; an error for a bad signature, a cut-short chunk or a wrong CRC.
Result<std::vector<PngChunk>> split_png_chunks(std::string_view png);
// Appends one chunk (length, type, data, CRC).
void append_png_chunk(std::string& out, std::string_view type, std::string_view data);

const std::vector<std::string>& kept_png_chunks();
bool is_kept_png_chunk(std::string_view type);

}  // namespace quorvel
