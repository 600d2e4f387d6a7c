// The two mail transfer encodings, base64 and quoted-printable, decoded leniently: the mail
// reader wants whatever text survives, not a verdict. Pure functions; used by the mail reader.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// Bytes of base64 `text` (standard alphabet): white space and trailing "=" are ignored and
// non-zero trailing bits accepted, so a body cut anywhere but one character past a group
// still decodes. Nothing for any other character or a lone last character.
std::optional<std::string> decode_base64(std::string_view text);

// Bytes of quoted-printable `text`: soft line breaks removed, "=hh" decoded, a broken "=" kept;
// in an encoded header word "_" also stands for a space.
enum class QpUse { Body, HeaderWord };
std::string decode_quoted_printable(std::string_view text, QpUse use);

}  // namespace quorvel
