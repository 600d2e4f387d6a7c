// The RTF destinations whose groups the RTF reader skips (font tables, pictures, metadata...).
#pragma once

#include <string_view>

namespace quorvel {

// Whether a group opened by this control word holds no body text.
bool is_skipped_rtf_destination(std::string_view control_word);

}  // namespace quorvel
