#include "understand/sniff/container_types.h"
#include "understand/sniff/find_bytes.h"

namespace quorvel {

std::optional<std::string_view> matroska_extension(std::string_view bytes) {
  // The doc type sits in the EBML header at the very start.
  constexpr size_t kHeaderReach = 64;
  if (find_bytes(bytes.substr(0, kHeaderReach), "webm")) return "webm";
  return "mkv";
}

}  // namespace quorvel
