// The system's own message for an errno value, as the innermost link of a file operation's error
// chain. Used by the file operations of this folder; no state.
#pragma once

#include <cstring>

#include "platform/result.h"

namespace quorvel {

inline Error os_error(int error_number) { return fail(std::strerror(error_number)); }

}  // namespace quorvel
