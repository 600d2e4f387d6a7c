// The folders of the system itself, which nothing is ever organised from, watched in, moved to or
// archived in, whatever links lead there. Pure.
#pragma once

#include <span>
#include <string_view>

namespace quorvel {

// Absolute folders; each holds everything below it. "/" itself is one too, but not what lies below it.
std::span<const std::string_view> system_places();

}  // namespace quorvel
