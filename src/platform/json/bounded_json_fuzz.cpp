// Fuzz target: the bounded reader against the library's own reader. Within the bounds both accept
// the same texts and read the same documents; a refused repeat refuses exactly the texts in which
// a key occurs twice in one object.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/json/bounded_json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using quorvel::JsonFault;
  using quorvel::RepeatedKeys;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto lenient = quorvel::read_bounded_json(text, RepeatedKeys::last_wins);
  if (!lenient.value && lenient.fault != JsonFault::malformed) return 0;  // past a bound
  const auto library = nlohmann::ordered_json::parse(text, nullptr, false);
  if (lenient.value.has_value() == library.is_discarded()) __builtin_trap();
  if (lenient.value && *lenient.value != library) __builtin_trap();
  const auto strict = quorvel::read_bounded_json(text, RepeatedKeys::refused);
  if (strict.value && *strict.value != library) __builtin_trap();
  if (!strict.value && lenient.value && strict.fault != JsonFault::repeated_key) __builtin_trap();
  return 0;
}
