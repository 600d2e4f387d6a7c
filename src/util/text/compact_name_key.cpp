/*
 * Relies on name_to_words leaving blanks as the only separators, so erasing them leaves just
 * letters and digits.
 */
#include "util/text/compact_name_key.h"

#include <algorithm>

#include "util/text/name_words.h"

namespace quorvel {

std::string compact_name_key(std::string_view name) {
  std::string key = name_to_words(name);
  key.erase(std::remove(key.begin(), key.end(), ' '), key.end());
  return key;
}

}  // namespace quorvel
