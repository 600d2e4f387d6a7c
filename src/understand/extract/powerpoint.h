// Text of a PowerPoint 97-2003 "PowerPoint Document" stream: its text atoms in stream order.
// Pure function; used by the old-Office reader.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// The text of every text-bytes and text-characters atom, one a line, about 64 KiB at most.
std::string powerpoint_text(std::string_view stream);

}  // namespace quorvel
