/*
 * Turns RTF into plain text with a single forward scan. The read loop hands each braces, backslash
 * or plain character to a handler, which must move the position past what it used. Groups save and
 * restore the skip flag and the fallback count, so a setting made inside a group ends with it.
 * Output passes through one function that drops it while skipping, so nesting and escapes are
 * still tracked in skipped groups.
 */
#include "understand/extract/rtf.h"

#include <charconv>
#include <cstdint>
#include <utility>
#include <vector>

#include "understand/extract/rtf_destinations.h"
#include "understand/extract/text_decode.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::optional<unsigned> hex_value(char c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// The run of ASCII letters at the start of `text`.
std::string_view letters_at(std::string_view text) {
  size_t n = 0;
  while (n < text.size() && is_ascii_letter(text[n])) ++n;
  return text.substr(0, n);
}

class RtfReader {
 public:
  explicit RtfReader(std::string_view rtf) : in_(rtf) { out_.reserve(rtf.size() / 2); }

  // Callable on a temporary only, since it moves the output out. Raw line breaks in the source are
  // layout, not text, and a lone backslash at the end stops the scan.
  std::string read() && {
    while (pos_ < in_.size()) {
      const char c = in_[pos_];
      if (c == '\r' || c == '\n') {
        ++pos_;
      } else if (c == '{') {
        open_group();
      } else if (c == '}') {
        close_group();
      } else if (c == '\\') {
        if (++pos_ >= in_.size()) break;
        control();
      } else {
        plain_char();
      }
    }
    return std::move(out_);
  }

 private:
  struct Group {
    bool skip;
    int64_t uc;
  };

  void emit(char32_t c) {
    if (!skip_) utf8::append(out_, c);
  }

  // Saves the outer state before changing it, then only peeks at what follows the brace; the
  // control word itself is read by the main loop. In `{\fonttbl{\f0 Arial;}}` the inner group
  // inherits the skip, and closing it restores a state that still skips.
  void open_group() {
    groups_.push_back({skip_, uc_});
    ++pos_;
    const std::string_view rest = in_.substr(pos_);
    if (rest.starts_with("\\*") || (rest.starts_with('\\') && is_skipped_rtf_destination(letters_at(rest.substr(1))))) {
      skip_ = true;
    }
  }

  void close_group() {
    // A closing brace without a partner resets to the defaults, so text after stray braces is
    // still read.
    if (groups_.empty()) {
      skip_ = false;
      uc_ = 1;
    } else {
      skip_ = groups_.back().skip;
      uc_ = groups_.back().uc;
      groups_.pop_back();
    }
    // Fallback characters still owed do not carry over the end of a group, or they would swallow
    // text after it.
    pending_ = 0;
    ++pos_;
  }

  // After a backslash.
  void control() {
    const char c = in_[pos_];
    if (is_ascii_letter(c)) {
      control_word();
    } else if (c == '\'') {
      byte_escape();
    } else if (c == '\\' || c == '{' || c == '}') {
      emit(static_cast<unsigned char>(c));
      ++pos_;
    } else if (c == '~') {
      emit(' ');
      ++pos_;
    } else {
      // Other control symbols, such as `\-` and `\*`, are dropped as one whole UTF-8 character.
      utf8::decode_next(in_, pos_);
    }
  }

  // A signed parameter; missing, "-" alone or too large counts as 0.
  int64_t parameter() {
    const size_t start = pos_;
    if (pos_ < in_.size() && in_[pos_] == '-') ++pos_;
    while (pos_ < in_.size() && is_digit(in_[pos_])) ++pos_;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(in_.data() + start, in_.data() + pos_, value);
    if (error != std::errc() || end != in_.data() + pos_) return 0;
    return value;
  }

  void control_word() {
    const std::string_view word = letters_at(in_.substr(pos_));
    pos_ += word.size();
    const int64_t param = parameter();
    // One space after a control word is its delimiter, not text; a second one is kept.
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
    if (word == "u") {
      // Values above 32767 may be written as negative 16-bit numbers: -4064 + 65536 = 61472, which
      // is U+F020. Surrogates and values past U+10FFFF emit nothing, but their fallback is still
      // swallowed.
      const int64_t code = param < 0 ? param + 65536 : param;
      if (code >= 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) emit(static_cast<char32_t>(code));
      pending_ = uc_;
    } else if (word == "uc") {
      uc_ = param < 1 ? 0 : param;
    } else if (word == "par" || word == "row" || word == "line" || word == "sect" || word == "page") {
      emit('\n');
    } else if (word == "tab" || word == "cell") {
      emit(' ');
    }
  }

  // \'hh: one byte in Windows-1252, or one swallowed fallback character of a \u.
  void byte_escape() {
    ++pos_;
    const size_t start = pos_;
    // Steps by whole characters so the position never lands inside a multi-byte one; the size test
    // below then rejects anything but two bytes. `\'4a` gives 4 * 16 + 10 = 74, "J", while `\'zz`
    // gives nothing.
    for (int i = 0; i < 2 && pos_ < in_.size(); ++i) utf8::decode_next(in_, pos_);
    const std::string_view digits = in_.substr(start, pos_ - start);
    if (pending_ > 0) {
      // Counted down like a plain fallback character, so \uc2 with two byte escapes swallows both.
      --pending_;
      return;
    }
    if (digits.size() == 2) {
      const auto high = hex_value(digits[0]);
      const auto low = hex_value(digits[1]);
      if (high && low) emit(windows1252_char(static_cast<unsigned char>(*high * 16 + *low)));
    }
  }

  void plain_char() {
    const char32_t c = utf8::decode_next(in_, pos_);
    if (pending_ > 0) {
      --pending_;
      return;
    }
    emit(c);
    pending_ = 0;
  }

  std::string_view in_;
  size_t pos_ = 0;
  std::string out_;
  bool skip_ = false;
  int64_t uc_ = 1;
  int64_t pending_ = 0;
  std::vector<Group> groups_;
};

}  // namespace

std::string rtf_to_text(std::string_view rtf) { return RtfReader(rtf).read(); }

std::optional<std::string> rtf_file_text(const std::optional<std::string>& bytes) {
  if (!bytes) return std::nullopt;
  return rtf_to_text(decode_text_bytes(*bytes));
}

}  // namespace quorvel
