// Turns any text into a file name that can be created on the local disk; every file name the
// application creates passes through here. Pure; safe from any thread.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// Longest name produced, in UTF-8 bytes.
inline constexpr size_t kMaxFileNameBytes = 240;

// Control characters and / \ : * ? " < > | become "-"; the stem is trimmed of white space and of
// trailing dots and blanks; an empty stem becomes "Untitled"; a reserved device stem (con, lpt1 ...)
// gets "_" appended; the stem is then cut, a whole character at a time, until stem and extension
// fit in kMaxFileNameBytes. The extension (from the last dot, unless that is the first character)
// is kept as it is, except that one too long to leave room for any stem counts as part of the
// stem. Invalid UTF-8 becomes U+FFFD.
std::string sanitize_file_name(std::string_view name);

}  // namespace quorvel
