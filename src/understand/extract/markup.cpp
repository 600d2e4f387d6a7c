/*
 * Turns markup into text in two passes: strip_tags removes the tags, then resolve_references
 * replaces character references in what is left. The order matters: "&lt;b&gt;" becomes the
 * literal text "<b>", which the other order would strip as a tag. Both passes copy the stretches
 * between their matches and move a position forward, so they end on malformed input too. The
 * second pass is skipped when no "&" is left.
 */
#include "understand/extract/markup.h"

#include <array>
#include <charconv>
#include <optional>
#include <utility>

#include "util/text/ascii_text.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

// Position of the first occurrence of `needle` (lower case) in `text` from `from`, comparing
// ASCII letters case-insensitively.
size_t find_ascii_ci(std::string_view text, std::string_view needle, size_t from) {
  if (needle.size() > text.size()) return std::string_view::npos;
  for (size_t i = from; i + needle.size() <= text.size(); ++i) {
    if (equals_ascii_ci(text.substr(i, needle.size()), needle)) return i;
  }
  return std::string_view::npos;
}

// Length of the run at the start of `text` that holds none of the `stops` and no white space.
size_t run_until(std::string_view text, std::string_view stops) {
  size_t pos = 0;
  while (pos < text.size()) {
    // The stops passed here are ASCII, so comparing one byte is enough: `pos` stands at the start
    // of a character, and no byte of a multi-byte UTF-8 character equals an ASCII one.
    if (stops.find(text[pos]) != std::string_view::npos) break;
    size_t next = pos;
    if (is_white_space(utf8::decode_next(text, next))) break;
    pos = next;
  }
  return pos;
}

// The tag's name in lower case: leading "/" dropped, then up to white space or "/".
std::string tag_name(std::string_view tag) {
  const size_t slashes = tag.find_first_not_of('/');
  if (slashes == std::string_view::npos) return {};
  tag.remove_prefix(slashes);
  return ascii_lower(tag.substr(0, run_until(tag, "/")));
}

std::string strip_tags(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 3);
  size_t pos = 0;
  while (true) {
    const size_t open = text.find('<', pos);
    if (open == std::string_view::npos) {
      const std::string_view rest = text.substr(pos);
      // With no "<" left, a remainder that holds a ">" is dropped whole: "plain 5 > 3" gives an
      // empty text.
      if (rest.find('>') == std::string_view::npos) out.append(rest);
      return out;
    }
    out.append(text.substr(pos, open - pos));
    const size_t close = text.find('>', open + 1);
    // A "<" that is never closed is ordinary text, so "a < b" comes through unchanged.
    if (close == std::string_view::npos) {
      out.append(text.substr(open));
      return out;
    }
    const std::string_view tag = text.substr(open + 1, close - open - 1);
    const std::string name = tag_name(tag);
    // Only an opening tag starts dropped content; a stray "</script>" is an ordinary tag. A
    // self-closed "<script/>" counts as opening too.
    if ((name == "style" || name == "script") && !tag.starts_with('/')) {
      // The needle leaves out the ">", so "</style >" matches as well. Scanning resumes at the end
      // tag itself, which the next round turns into the one blank this element leaves. Without an
      // end tag the rest of the text is dropped.
      const size_t end_tag = find_ascii_ci(text, "</" + name, close + 1);
      if (end_tag == std::string_view::npos) return out;
      pos = end_tag;
      continue;
    }
    out.push_back(' ');
    pos = close + 1;
  }
}

constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kNamedReferences = {{
    {"amp", "&"},
    {"lt", "<"},
    {"gt", ">"},
    {"quot", "\""},
    {"apos", "'"},
    {"nbsp", " "},
    {"lsquo", "'"},
    {"rsquo", "'"},
    {"ldquo", "\""},
    {"rdquo", "\""},
    {"ndash", "-"},
    {"mdash", "-"},
    {"rupee", "\u20B9"},
}};

// An unsigned 32-bit number in `base`, an optional leading "+" accepted.
std::optional<uint32_t> parse_u32(std::string_view digits, int base) {
  // std::from_chars accepts no leading plus sign, so one is removed here; a second one makes the
  // parse fail.
  if (digits.starts_with('+')) digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  // Checking `end` refuses trailing characters: "12a" would otherwise be read as 12.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// The text a reference name stands for, or nothing when it is not one this reader knows.
std::optional<std::string> reference_text(std::string_view name) {
  for (const auto& [known, text] : kNamedReferences) {
    if (name == known) return std::string(text);
  }
  if (!name.starts_with('#')) return std::nullopt;
  name.remove_prefix(1);
  const bool hex = name.starts_with('x') || name.starts_with('X');
  const auto code = hex ? parse_u32(name.substr(1), 16) : parse_u32(name, 10);
  // Surrogates and numbers above the last code point have no valid UTF-8 form, so such references
  // stay as written.
  if (!code || (*code >= 0xD800 && *code <= 0xDFFF) || *code > 0x10FFFF) return std::nullopt;
  std::string out;
  utf8::append(out, *code);
  return out;
}

std::string resolve_references(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  // Replacements go to `out` and are not scanned again, so "&amp;lt;" gives "&lt;" and not "<".
  for (size_t amp = text.find('&'); amp != std::string_view::npos; amp = text.find('&', pos)) {
    out.append(text.substr(pos, amp - pos));
    const std::string_view after = text.substr(amp + 1);
    const size_t length = run_until(after, "&;");
    std::optional<std::string> replacement;
    // A reference needs its semicolon and at most 9 bytes between "&" and ";". The length is
    // compared with the size before indexing, because the run may reach the end of the text.
    if (length <= 9 && length < after.size() && after[length] == ';') replacement = reference_text(after.substr(0, length));
    if (replacement) {
      out += *replacement;
      // Skips the "&", the name and the ";": in "Tom &amp; J" the "&" is at 4 and the name has 3
      // bytes, so copying goes on at 9.
      pos = amp + 1 + length + 1;
    } else {
      out.push_back('&');
      // Only the "&" is consumed, so a reference right behind it is still found: "&&amp;" gives
      // "&&".
      pos = amp + 1;
    }
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace

std::string strip_markup(std::string_view markup) {
  std::string text = strip_tags(markup);
  if (text.find('&') == std::string::npos) return text;
  return resolve_references(text);
}

}  // namespace quorvel
