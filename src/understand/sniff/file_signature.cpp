/*
 * Compares a file's bytes with a signature's tests, all of which must hold. Running the refiner or
 * naming the extension is left to the caller.
 */
#include "understand/sniff/file_signature.h"

namespace quorvel {
namespace {

bool test_holds(const ByteTest& test, std::string_view bytes) {
  if (test.offset > bytes.size() || bytes.size() - test.offset < test.pattern.size()) return false;
  for (size_t i = 0; i < test.pattern.size(); ++i) {
    const auto mask = i < test.mask.size() ? static_cast<unsigned char>(test.mask[i]) : 0xFFu;
    const auto actual = static_cast<unsigned char>(bytes[test.offset + i]);
    // Both sides are masked, so pattern E2 under mask E6 accepts FB (FB & E6 = E2) but not FF (FF
    // & E6 = E6).
    if ((actual & mask) != (static_cast<unsigned char>(test.pattern[i]) & mask)) return false;
  }
  return true;
}

}  // namespace

bool signature_matches(const FileSignature& signature, std::string_view bytes) {
  for (const ByteTest& test : signature.tests) {
    // An empty pattern marks an unused slot of the fixed array of three. A signature with no used
    // slot would match any input.
    if (!test.pattern.empty() && !test_holds(test, bytes)) return false;
  }
  return true;
}

}  // namespace quorvel
