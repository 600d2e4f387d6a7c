/*
 * Builds a usable file name in a fixed order: repair the UTF-8, replace forbidden characters,
 * split off the extension, then trim, name, mark and shorten the stem. Each step counts on the
 * ones before it: decoding needs valid UTF-8, and the reserved check needs the trimmed stem, so
 * "CON .txt" ends as "CON_.txt". Shortening comes last so that it also counts an added "_".
 */
#include "util/paths/sanitize_file_name.h"

#include <algorithm>
#include <array>

#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

constexpr std::array<std::string_view, 22> kReservedStems = {
    "con",  "prn",  "aux",  "nul",  "com1", "com2", "com3", "com4", "com5", "com6", "com7",
    "com8", "com9", "lpt1", "lpt2", "lpt3", "lpt4", "lpt5", "lpt6", "lpt7", "lpt8", "lpt9",
};

constexpr std::string_view kForbiddenAscii = "/\\:*?\"<>|";

bool must_replace(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
  // Without the c < 0x80 test the narrowing cast would turn U+012F into 0x2F, a slash.
  return c < 0x80 && kForbiddenAscii.find(static_cast<char>(c)) != std::string_view::npos;
}

std::string replace_forbidden(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  size_t pos = 0;
  while (pos < name.size()) {
    const size_t start = pos;
    if (must_replace(utf8::decode_next(name, pos))) {
      out.push_back('-');
    } else {
      out.append(name.substr(start, pos - start));
    }
  }
  return out;
}

std::string_view trim_stem(std::string_view stem) {
  stem = trim_white_space(stem);
  while (!stem.empty() && (stem.back() == '.' || stem.back() == ' ')) stem.remove_suffix(1);
  return stem;
}

bool is_reserved(std::string_view stem) {
  const std::string lower = lower_case(stem);
  return std::find(kReservedStems.begin(), kReservedStems.end(), lower) != kReservedStems.end();
}

}  // namespace

std::string sanitize_file_name(std::string_view name) {
  const std::string mapped = replace_forbidden(utf8::lossy(name));
  const size_t dot = mapped.rfind('.');
  // The extension counts its dot and may take 239 bytes at most, so at least one byte is left for
  // the stem; ".profile" has its dot first and is all stem.
  const bool has_extension = dot != std::string::npos && dot != 0 && mapped.size() - dot < kMaxFileNameBytes;
  const std::string_view extension = has_extension ? std::string_view(mapped).substr(dot) : std::string_view();
  std::string stem(trim_stem(std::string_view(mapped).substr(0, has_extension ? dot : mapped.size())));
  if (stem.empty()) stem = "Untitled";
  if (is_reserved(stem)) stem.push_back('_');
  while (!stem.empty() && stem.size() + extension.size() > kMaxFileNameBytes) {
    stem.resize(utf8::last_char_start(stem));
  }
  return stem + std::string(extension);
}

}  // namespace quorvel
