// Fuzz target: the compound-file reader and the old-Office readers behind it. The first byte
// picks the input's form: odd, the rest is a compound file as it is; even, the rest becomes the
// streams of a well-formed compound file (bit 1: 4096-byte sectors) in which the first bytes of
// the input then overwrite three bytes of the container, so damage reaches past the header.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "support/compound_file_writer.h"
#include "understand/cfb/compound_file.h"
#include "understand/extract/compound_document.h"
#include "util/utf8.h"

namespace {

std::string built_file(std::string_view input, unsigned char mode) {
  using quorvel::testing::CompoundFileSpec;
  const size_t quarter = input.size() / 4;
  auto part = [&](size_t i) { return std::string(input.substr(i * quarter, quarter)); };
  CompoundFileSpec spec{{{"WordDocument", part(0)},
                         {"1Table", part(1)},
                         {"Workbook", part(2)},
                         {"PowerPoint Document", part(3)},
                         {"__substg1.0_0037001F", part(0).substr(0, 64)}},
                        {{"__attach_version1.0_#00000000", {{"__substg1.0_1000001F", part(1)}}}},
                        static_cast<uint16_t>(mode & 2 ? 12 : 9)};
  std::string file = quorvel::testing::write_compound_file(spec);
  for (size_t i = 0; i + 3 <= input.size() && i < 9; i += 3) {
    const size_t offset = (static_cast<unsigned char>(input[i]) | (static_cast<unsigned char>(input[i + 1]) << 8)) % file.size();
    file[offset] = input[i + 2];
  }
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvel;
  if (size < 1 || size > (1 << 20)) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string bytes;
  try {
    bytes = data[0] & 1 ? std::string(input) : built_file(input, data[0]);
  } catch (const std::runtime_error&) {
    return 0;  // more than the test writer lays out
  }
  const auto file = open_compound_file(std::move(bytes));
  if (!file) return 0;
  for (const char* extension : {"doc", "xls", "ppt", "msg"}) {
    const auto text = compound_file_text(*file, extension);
    if (text && utf8::check(*text).kind != utf8::Check::Kind::Valid) __builtin_trap();
  }
  return 0;
}
