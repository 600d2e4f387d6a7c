/*
 * Reads a saved message in one pass from the outside in: the bytes are decoded to text, the header
 * block is split off, the summary headers are written out, and the body's text follows. A
 * multipart body is narrowed to one chosen part, and body_text calls itself on that part until it
 * meets something that is not a multipart. Header blocks and bodies are passed as views into the
 * decoded message, which therefore has to outlive the whole descent.
 */
#include "understand/extract/mail.h"

#include <algorithm>
#include <vector>

#include "understand/extract/mail_headers.h"
#include "understand/extract/markup.h"
#include "understand/extract/text_decode.h"
#include "understand/extract/transfer_encoding.h"
#include "util/text/ascii_text.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

// Multiparts are followed to this depth (0 is the message itself).
constexpr int kDeepestMultipart = 3;

bool is_summary_header(std::string_view name) {
  const std::string lower = ascii_lower(name);
  return lower == "from" || lower == "to" || lower == "cc" || lower == "date" || lower == "subject";
}

// Content type as written ("text/plain" when missing); compare it through `ascii_lower`.
std::string_view content_type(const std::vector<MailHeader>& headers) {
  return find_header(headers, "content-type").value_or("text/plain");
}

// The "boundary" parameter of a content type, quotes removed.
std::optional<std::string_view> boundary_of(std::string_view type) {
  size_t start = 0;
  // The type is cut at semicolons and each piece at its first equals sign, so boundary="a=b" gives
  // a=b. The result is a view into the header's value.
  while (start <= type.size()) {
    size_t end = type.find(';', start);
    if (end == std::string_view::npos) end = type.size();
    const std::string_view parameter = type.substr(start, end - start);
    start = end + 1;
    const size_t eq = parameter.find('=');
    if (eq == std::string_view::npos || !equals_ascii_ci(trim_white_space(parameter.substr(0, eq)), "boundary")) continue;
    std::string_view value = trim_white_space(parameter.substr(eq + 1));
    if (value.starts_with('"')) value.remove_prefix(1);
    if (value.ends_with('"')) value.remove_suffix(1);
    return value;
  }
  return std::nullopt;
}

// The two views point into the message text, while the headers are copies owned by the part.
struct BodyPart {
  std::string_view header_block;
  std::string_view body;
  std::vector<MailHeader> headers;
};

// The parts between the delimiters "--boundary"; the preamble and what follows the closing
// delimiter are skipped.
std::vector<BodyPart> split_parts(std::string_view body, std::string_view boundary) {
  const std::string delimiter = "--" + std::string(boundary);
  std::vector<BodyPart> parts;
  size_t at = body.find(delimiter);
  while (at != std::string_view::npos) {
    const size_t start = at + delimiter.size();
    at = body.find(delimiter, start);
    // Without a further delimiter the part runs to the end of the body, so a message cut at the
    // read limit keeps its last part.
    std::string_view piece = body.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
    // The closing delimiter is "--boundary--", so the piece after it starts with the two extra
    // dashes. The search position has already moved on, which makes continuing here sound.
    if (piece.starts_with("--")) continue;
    // A piece holding nothing but line breaks finds no other character; the minimum then removes
    // all of it instead of running past its end.
    piece.remove_prefix(std::min(piece.find_first_not_of("\r\n"), piece.size()));
    const auto [block, part_body] = split_header_block(piece);
    parts.push_back({block, part_body, parse_headers(block)});
  }
  return parts;
}

bool is_attachment(const BodyPart& part) {
  return starts_with_ascii_ci(find_header(part.headers, "content-disposition").value_or(""), "attachment");
}

// The part whose text stands for a multipart: plain text, else HTML, else a nested multipart.
const BodyPart* choose_part(const std::vector<BodyPart>& parts) {
  // The wanted type is the outer loop, so plain text wins wherever it stands: for an HTML part
  // followed by a plain one, the plain one is chosen.
  for (const std::string_view wanted : {"text/plain", "text/html"}) {
    for (const auto& part : parts) {
      if (!is_attachment(part) && starts_with_ascii_ci(content_type(part.headers), wanted)) return &part;
    }
  }
  for (const auto& part : parts) {
    if (starts_with_ascii_ci(content_type(part.headers), "multipart/")) return &part;
  }
  return nullptr;
}

std::string decoded_body_bytes(const std::vector<MailHeader>& headers, std::string_view body) {
  const std::string encoding = ascii_lower(find_header(headers, "content-transfer-encoding").value_or(""));
  // Base64 that does not decode gives an empty body, so the message still yields its header lines.
  if (encoding == "base64") return decode_base64(body).value_or(std::string());
  if (encoding == "quoted-printable") return decode_quoted_printable(body, QpUse::Body);
  return std::string(body);
}

std::string body_text(const std::vector<MailHeader>& headers, std::string_view body, int depth) {
  const std::string_view type = content_type(headers);
  // Multiparts at depths 0 to 3 are opened. One at depth 4 falls through to the "text/" test
  // below, fails it and gives no text, which bounds the recursion.
  if (depth <= kDeepestMultipart && starts_with_ascii_ci(type, "multipart/")) {
    // The boundary keeps its case: only the parameter's name is compared without it.
    const auto boundary = boundary_of(type);
    if (!boundary) return {};
    const auto parts = split_parts(body, *boundary);
    const BodyPart* chosen = choose_part(parts);
    return chosen ? body_text(chosen->headers, chosen->body, depth + 1) : std::string();
  }
  if (!starts_with_ascii_ci(type, "text/")) return {};
  // The message was decoded to text once already, but undoing base64 or quoted-printable brings
  // out new raw bytes that need the same step.
  std::string text = decode_text_bytes(decoded_body_bytes(headers, body));
  if (starts_with_ascii_ci(type, "text/html")) return strip_markup(text);
  return text;
}

}  // namespace

std::optional<std::string> mail_message_text(const std::optional<std::string>& bytes) {
  if (!bytes) return std::nullopt;
  const std::string text = decode_text_bytes(*bytes);
  const auto [block, body] = split_header_block(text);
  const auto headers = parse_headers(block);
  std::string out;
  // Lines come out in message order with the names spelled as in the message; a repeated header is
  // repeated here.
  for (const auto& header : headers) {
    if (!is_summary_header(header.name)) continue;
    out += header.name;
    out += ": ";
    out += decode_header_value(header.value);
    out += '\n';
  }
  out += body_text(headers, body, 0);
  return out;
}

}  // namespace quorvel
