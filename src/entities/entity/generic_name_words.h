// The words common in file names and document titles ("screenshot", "invoice", "mgmt") that the
// ordinary-word test never takes for a name, whatever the word list says. Pure; thread-safe.
#pragma once

#include <span>
#include <string_view>

namespace quorvel {

// Lower-case entries in table order.
std::span<const std::string_view> generic_name_words();

}  // namespace quorvel
