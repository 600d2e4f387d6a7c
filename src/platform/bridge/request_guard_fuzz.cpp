// Fuzz target: the bridge's request checks on arbitrary header values. The input is split at
// newlines into Host, Origin, the invoke-key header, a content type, then Cookie headers.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/bridge/request_guard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvel;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> lines;
  for (size_t start = 0; start <= input.size();) {
    const size_t end = std::min(input.find('\n', start), input.size());
    lines.push_back(input.substr(start, end - start));
    start = end + 1;
  }
  auto line = [&](size_t i) { return i < lines.size() ? lines[i] : std::string_view(); };
  RequestFacts request;
  request.host = line(0);
  if (lines.size() > 1) request.origin = line(1);
  if (lines.size() > 2) request.key_header = line(2);
  for (size_t i = 4; i < lines.size(); ++i) request.cookie_headers.push_back(lines[i]);

  (void)check_addressing(request, 43117);
  (void)presents_invoke_key(request, "0123456789abcdefghij");
  for (const auto value : cookie_values(request.cookie_headers, kInvokeKeyCookie)) {
    // Every value is a view into one of the headers.
    bool inside = false;
    for (auto header : request.cookie_headers) {
      inside |= value.data() >= header.data() && value.data() + value.size() <= header.data() + header.size();
    }
    if (!inside) __builtin_trap();
  }
  (void)is_json_content_type(line(3));
  return 0;
}
