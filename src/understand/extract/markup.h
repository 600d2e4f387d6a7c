// HTML and XML to plain text in one left-to-right scan: tags become blanks, style and script
// content is dropped, and a few character references are resolved. Never fails; used by the
// markup route and by the zip-document, mail and old-Office readers.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// Text of `markup` with its tags replaced by blanks; line breaks and repeated blanks remain.
std::string strip_markup(std::string_view markup);

}  // namespace quorvel
