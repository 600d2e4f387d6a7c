/*
 * Builds one key from two texts: "Invoice" and "ACME" give "invoice|acme".
 */
#include "engine/preference_key.h"

#include "util/text/unicode_text.h"

namespace quorvel {

std::string make_preference_key(std::string_view first, std::string_view second) {
  return lower_case(first) + "|" + lower_case(second);
}

}  // namespace quorvel
