// Pixel sizes of common displays, for telling a screenshot by its size: used by the classifier and
// by the recognition tool, which compiles the table in. Constant data; safe from any thread.
#pragma once

#include <cstdint>

namespace quorvel {

// Whether a picture of this size, in either orientation, is exactly the size of a common display.
bool is_screen_size(uint32_t width, uint32_t height);

}  // namespace quorvel
