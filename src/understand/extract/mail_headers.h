// The header side of a mail message: where the header block ends, its headers with folded lines
// joined, look-up by name, and RFC 2047 encoded words. Pure functions; used by the mail reader.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel {

struct MailHeader {
  std::string name;
  std::string value;
};

// The header block and the body of a message or body part; the block ends at the first blank
// line ("\r\n\r\n", else "\n\n"); without one, the whole text is the header block.
std::pair<std::string_view, std::string_view> split_header_block(std::string_view text);

// Headers of a header block in message order; continuation lines are joined with a space.
std::vector<MailHeader> parse_headers(std::string_view block);

// Value of the first header named `name` (ASCII case-insensitive).
std::optional<std::string_view> find_header(const std::vector<MailHeader>& headers, std::string_view name);

// A header value with its encoded words ("=?charset?B|Q?text?=") decoded; the declared
// character set is ignored and the bytes read as `decode_text_bytes` reads them. A B word may
// lack its "=" padding.
std::string decode_header_value(std::string_view value);

}  // namespace quorvel
