// Fuzz target: the release server's answer read as an update manifest. An offer it accepts names
// a version, an address and a signature.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "updates/update_manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto offer = quorvel::read_manifest(std::string_view(reinterpret_cast<const char*>(data), size), "1.2.1");
  if (offer && (offer->info.version.empty() || offer->url.empty() || offer->signature.empty())) __builtin_trap();
  return 0;
}
