// Whether GIF bytes hold a second frame; the animation check calls it. Streams the records without
// decoding pixels, so memory stays small whatever the file. Never fails: unreadable is false.
#pragma once

#include <string_view>

namespace quorvel {

bool gif_has_second_frame(std::string_view bytes);

}  // namespace quorvel
