/*
 * Reads and writes UTF-8 by hand. Reading rests on decode, which asks rule_for what the lead byte
 * demands, moves the caller's position on by at least one byte and tells whether the sequence was
 * well formed. Repair, validation and counting loop over it and so agree on where a broken
 * sequence ends. Cutting by bytes steps back over continuation bytes instead.
 */
#include "util/utf8.h"

namespace quorvel::utf8 {
namespace {

bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Allowed range of the second byte for a lead byte; the rest must be plain continuations.
struct LeadRule {
  int length;  // 0: the byte cannot start a sequence
  unsigned char second_low;
  unsigned char second_high;
};

// Narrow second-byte ranges refuse overlong forms early: E0 80 would begin a value below U+0800,
// so E0 needs A0 or more. ED must be tested before the E1 to EF range, which would accept
// surrogates.
LeadRule rule_for(unsigned char lead) {
  if (lead < 0x80) return {1, 0, 0};
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};
  if (lead == 0xED) return {3, 0x80, 0x9F};  // no surrogates
  if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};  // nothing above U+10FFFF
  return {0, 0, 0};
}

// Validity is kept apart from the value because a genuine U+FFFD in the input decodes to the same
// value as a failure.
struct Decoded {
  char32_t value;
  bool valid;
};

Decoded decode(std::string_view text, size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  const LeadRule rule = rule_for(lead);
  if (rule.length == 1) {
    ++pos;
    return {lead, true};
  }
  if (rule.length == 0) {
    ++pos;
    return {kReplacement, false};
  }
  // The mask keeps the lead's payload bits. For E2 82 AC it is 0x0F, leaving 2; the two
  // continuations then make 0x82 and 0x20AC.
  char32_t value = lead & (0xFF >> (rule.length + 1));
  size_t i = pos + 1;
  for (int k = 1; k < rule.length; ++k, ++i) {
    if (i >= text.size()) break;
    const auto b = static_cast<unsigned char>(text[i]);
    const bool ok = k == 1 ? (b >= rule.second_low && b <= rule.second_high) : is_continuation(b);
    // If the second byte fails, i is still pos + 1, so only the lead is consumed: ED A0 80 gives
    // three replacements.
    if (!ok) break;
    value = (value << 6) | (b & 0x3F);
    if (k == rule.length - 1) {
      pos = i + 1;
      return {value, true};
    }
  }
  pos = i;  // the maximal subpart ends before the offending byte
  return {kReplacement, false};
}

}  // namespace

char32_t decode_next(std::string_view text, size_t& pos) { return decode(text, pos).value; }

std::string lossy(std::string_view bytes) {
  if (is_valid(bytes)) return std::string(bytes);
  std::string out;
  // A replacement takes three bytes and may stand for one, so the result can outgrow the input and
  // this reserve.
  out.reserve(bytes.size() + 8);
  size_t pos = 0;
  while (pos < bytes.size()) {
    const size_t start = pos;
    if (decode(bytes, pos).valid) {
      out.append(bytes.substr(start, pos - start));
    } else {
      append(out, kReplacement);
    }
  }
  return out;
}

Check check(std::string_view bytes) {
  size_t pos = 0;
  while (pos < bytes.size()) {
    const size_t start = pos;
    if (!decode(bytes, pos).valid) {
      // A sequence that was still a valid beginning when the bytes ran out was cut, not broken.
      const bool cut = pos == bytes.size() && rule_for(static_cast<unsigned char>(bytes[start])).length > 1 &&
                       pos - start < static_cast<size_t>(rule_for(static_cast<unsigned char>(bytes[start])).length);
      // The valid part ends at start, not pos: "a" followed by E2 82 gives CutAtEnd with 1, but
      // "a", E2, "b" gives Invalid with 1.
      return {cut ? Check::Kind::CutAtEnd : Check::Kind::Invalid, start};
    }
  }
  return {Check::Kind::Valid, pos};
}

bool is_valid(std::string_view bytes) {
  size_t pos = 0;
  while (pos < bytes.size()) {
    if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
      ++pos;
      continue;
    }
    if (!decode(bytes, pos).valid) return false;
  }
  return true;
}

void append(std::string& out, char32_t c) {
  // Substituting first leaves the branches only encodable values; U+FFFD then takes the three-byte
  // branch as EF BF BD.
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacement;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

size_t char_count(std::string_view text) {
  size_t count = 0;
  for (size_t pos = 0; pos < text.size(); ++count) decode_next(text, pos);
  return count;
}

std::string_view first_chars(std::string_view text, size_t max_chars) {
  size_t pos = 0;
  for (size_t n = 0; n < max_chars && pos < text.size(); ++n) decode_next(text, pos);
  return text.substr(0, pos);
}

std::string_view cut_at_boundary(std::string_view text, size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  // text[end] is the first byte left out, and the return above ensures it exists. For "aé" cut to
  // 2 bytes it is A9, a continuation, so end drops to 1.
  size_t end = max_bytes;
  while (end > 0 && is_continuation(static_cast<unsigned char>(text[end]))) --end;
  return text.substr(0, end);
}

size_t last_char_start(std::string_view text) {
  // On an empty text this subtraction would wrap around, hence the non-empty precondition.
  size_t start = text.size() - 1;
  while (start > 0 && is_continuation(static_cast<unsigned char>(text[start]))) --start;
  return start;
}

}  // namespace quorvel::utf8
