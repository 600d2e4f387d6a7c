// Rich Text Format to plain text in one scan: destinations that hold no body text are skipped,
// paragraph marks become line breaks, \uN and \'hh escapes become characters. Never fails;
// used by the RTF route and by old Word files that are really RTF.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// Plain text of RTF source already decoded to UTF-8.
std::string rtf_to_text(std::string_view rtf);

// `decode_text_bytes` then `rtf_to_text`; nothing without bytes.
std::optional<std::string> rtf_file_text(const std::optional<std::string>& bytes);

}  // namespace quorvel
