/*
 * Cuts a name at its last dot, lower-casing the extension but leaving the stem's case as it was.
 */
#include "understand/kinds/file_name_parts.h"

#include "util/text/unicode_text.h"

namespace quorvel {

FileNameParts split_file_name(std::string_view name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {std::string(name), ""};
  return {std::string(name.substr(0, dot)), lower_case(name.substr(dot + 1))};
}

}  // namespace quorvel
