// Fuzz target: the first bytes of a file read for the marks of a secret (a key, a certificate, a
// credentials file). The first byte picks the file's name among names that lead each rule; the
// rest is the file.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "support/scratch_file.h"
#include "understand/devsmart/secret_kind.h"

namespace {

struct Name {
  std::string_view lower_name;
  std::string_view extension;
};
constexpr Name kNames[] = {{"id_rsa", ""},       {"id_ed25519.pub", "pub"},   {"server.pem", "pem"},
                           {"key.ppk", "ppk"},   {"credentials.json", "json"}, {"credentials", ""},
                           {"notes.txt", "txt"}, {"service-account.json", "json"}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const quorvel::testing::ScratchFile file("secret-kind-fuzz-XXXXXX");
  if (size == 0) return 0;
  const Name& name = kNames[data[0] % std::size(kNames)];
  const std::string_view content(reinterpret_cast<const char*>(data) + 1, size - 1);
  (void)quorvel::sniff_secret_kind(file.hold(content), name.lower_name, name.extension, content.size());
  return 0;
}
