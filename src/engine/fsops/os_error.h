// The system's own message for an errno value, as the innermost link of a file operation's error
// chain. Used by the file operations of this folder; no state.
#pragma once

#include <cstring>
#include <string>

#include "platform/result.h"

namespace quorvel {

inline Error os_error(int error_number) { return fail(std::strerror(error_number)); }

// The same with its number, as the image tools show it: "No such file or directory (os error 2)".
inline Error numbered_os_error(int error_number) {
  return fail(std::string(std::strerror(error_number)) + " (os error " + std::to_string(error_number) + ")");
}

}  // namespace quorvel
