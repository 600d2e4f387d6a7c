// The magic numbers the file-type sniffer recognises: each signature names an extension when all
// of its byte tests hold, or hands the bytes to a refiner that looks further into a container
// (ISO media brands, Matroska doc types, compound-file class ids). Used by sniff_file_type only.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

namespace quorvel {

// `pattern` at `offset`; where a mask is given, only the bits set in it are compared (bytes past
// the mask's end are compared whole).
struct ByteTest {
  constexpr ByteTest() = default;
  constexpr ByteTest(size_t at, std::string_view bytes, std::string_view bits = {})
      : offset(at), pattern(bytes), mask(bits) {}

  size_t offset = 0;
  std::string_view pattern;
  std::string_view mask;
};

using SignatureRefiner = std::optional<std::string_view> (*)(std::string_view bytes);

struct FileSignature {
  // At most three tests; a fourth does not compile.
  constexpr FileSignature(std::string_view ext, std::initializer_list<ByteTest> all, SignatureRefiner refiner = nullptr)
      : extension(ext), refine(refiner) {
    std::copy(all.begin(), all.end(), tests.begin());
  }

  std::string_view extension;         // named when every test holds and there is no refiner
  std::array<ByteTest, 3> tests;      // unused tests have an empty pattern
  SignatureRefiner refine = nullptr;  // names the extension itself, or nothing
};

// Whether every test of the signature holds for `bytes`.
bool signature_matches(const FileSignature& signature, std::string_view bytes);

// The sniffer's table, most specific first; the first match wins.
std::span<const FileSignature> file_signatures();

}  // namespace quorvel
