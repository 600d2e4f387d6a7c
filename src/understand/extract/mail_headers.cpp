/*
 * Splits a message into header block and body, breaks the block into name and value pairs, and
 * decodes encoded words in a value when asked. Parsing leaves values encoded, so a caller that
 * shows one passes it through decode_header_value. The split and the look-up return views, which
 * hold only as long as the text or the header list they came from.
 */
#include "understand/extract/mail_headers.h"

#include "understand/extract/text_decode.h"
#include "understand/extract/transfer_encoding.h"
#include "util/text/ascii_text.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

constexpr auto npos = std::string_view::npos;

bool is_only_white_space(std::string_view text) { return trim_white_space(text).empty(); }

// Bytes of an encoded word's text; base64 that does not decode gives nothing.
std::string decode_encoded_word(std::string_view encoding, std::string_view text) {
  if (encoding == "B" || encoding == "b") return decode_base64(text).value_or(std::string());
  return decode_quoted_printable(text, QpUse::HeaderWord);
}

}  // namespace

std::pair<std::string_view, std::string_view> split_header_block(std::string_view text) {
  // The whole text is searched for the CRLF form first, so a later "\r\n\r\n" wins over an earlier
  // "\n\n".
  for (const std::string_view separator : {"\r\n\r\n", "\n\n"}) {
    const size_t at = text.find(separator);
    if (at != npos) return {text.substr(0, at), text.substr(at + separator.size())};
  }
  return {text, {}};
}

std::vector<MailHeader> parse_headers(std::string_view block) {
  std::vector<MailHeader> headers;
  size_t start = 0;
  while (start <= block.size()) {
    size_t end = block.find('\n', start);
    if (end == npos) end = block.size();
    const std::string_view line = block.substr(start, end - start);
    start = end + 1;
    // A folded line belongs to the header before it: "Subject: a\r\n\tb" gives the value "a b",
    // trimming having removed the carriage return. With no header yet, the line is dropped.
    if (line.starts_with(' ') || line.starts_with('\t')) {
      if (!headers.empty()) {
        headers.back().value += ' ';
        headers.back().value += trim_white_space(line);
      }
      continue;
    }
    // The first colon splits the line, so "Subject: Re: x" keeps "Re: x" as its value.
    const size_t colon = line.find(':');
    if (colon == npos) continue;
    headers.push_back({std::string(trim_white_space(line.substr(0, colon))),
                       std::string(trim_white_space(line.substr(colon + 1)))});
  }
  return headers;
}

std::optional<std::string_view> find_header(const std::vector<MailHeader>& headers, std::string_view name) {
  for (const auto& header : headers) {
    if (equals_ascii_ci(header.name, name)) return header.value;
  }
  return std::nullopt;
}

std::string decode_header_value(std::string_view value) {
  std::string out;
  size_t pos = 0;
  bool after_word = false;
  while (true) {
    const size_t open = value.find("=?", pos);
    const size_t charset_end = open == npos ? npos : value.find('?', open + 2);
    const size_t encoding_end = charset_end == npos ? npos : value.find('?', charset_end + 1);
    const size_t close = encoding_end == npos ? npos : value.find("?=", encoding_end + 1);
    // A missing marker carries npos through the searches above, so an unfinished word is copied as
    // it stands with the rest of the value.
    if (close == npos) {
      out.append(value.substr(pos));
      return out;
    }
    const std::string_view before = value.substr(pos, open - pos);
    // White space between two encoded words is dropped, other text is kept: "=?u?Q?ab?= =?u?Q?cd?=
    // ef" becomes "abcd ef".
    if (!(after_word && is_only_white_space(before))) out.append(before);
    const std::string_view encoding = value.substr(charset_end + 1, encoding_end - charset_end - 1);
    const std::string_view text = value.substr(encoding_end + 1, close - encoding_end - 1);
    out += decode_text_bytes(decode_encoded_word(encoding, text));
    after_word = true;
    pos = close + 2;
  }
}

}  // namespace quorvel
