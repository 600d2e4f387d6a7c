// Random identifiers for proposals, sessions and temporary file names: UUID version 4 texts.
// Safe from any thread.
#pragma once

#include <string>

namespace quorvel {

// A fresh UUID version 4 as 36 lower-case characters with hyphens (8-4-4-4-12).
std::string new_uuid_v4();

}  // namespace quorvel
