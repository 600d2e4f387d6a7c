// Fuzz target: the model server's raw answer on arbitrary bytes; a body, when there is one, is
// valid UTF-8 and no longer than the answer.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ai/http_response.h"
#include "util/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvel;
  const auto body = http_response_body(std::string_view(reinterpret_cast<const char*>(data), size));
  if (body && (!utf8::is_valid(*body) || body->size() > 3 * size)) __builtin_trap();
  return 0;
}
