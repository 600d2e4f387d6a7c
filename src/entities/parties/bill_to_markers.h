// The buyer-section markers in their reduced form, in the order that breaks ties.
#pragma once

#include <span>
#include <string_view>

namespace quorvel {

std::span<const std::string_view> bill_to_markers();

}  // namespace quorvel
