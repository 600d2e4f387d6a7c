// Decoding a picture in a child process of its own, under a memory cap: whatever a file makes a
// decoder take beyond the cap fails there, as that picture's error, and the program's memory stays
// its own. The picture bounds of util/image_data_bounds.h still refuse, before anything starts,
// what a file cannot hold. Thread-safe.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "imagetools/raster.h"
#include "platform/result.h"

namespace quorvel {

// The memory one picture's decoding may take beyond what its child shares with the program: the
// largest picture the tools read in the widest layout (four 32-bit floats a pixel), and room for
// the decoder.
inline constexpr uint64_t kDecodingMemory = kMaxImagePixels * 16 + (256u << 20);

// How long one picture's decoding may take.
inline constexpr std::chrono::seconds kDecodingLimit{120};

// What `decode` answers, run in a child of its own whose memory is capped at `memory` bytes beyond
// what it shares. A child that ran out of memory gives "it needs more memory than one picture may
// take"; one that ended otherwise without answering, "the decoder stopped".
Result<Raster> decode_in_child(const std::function<Result<Raster>()>& decode, uint64_t memory);

}  // namespace quorvel
