/*
 * Builds a zip archive in memory in a single pass over the entries. Each entry's local header,
 * name and bytes go straight to the output, while its central directory record collects in a
 * second string that is appended at the end. Fixed dates and modes make equal input give equal
 * bytes.
 */
#include "demo/samples/sample_zip.h"

#include <zlib.h>

#include "demo/samples/sample_bytes.h"

namespace quorvel {
namespace {

constexpr uint16_t kVersionNeeded = 10;               // stored entries only
constexpr uint16_t kVersionMadeBy = (3 << 8) | 20;   // Unix, 2.0
constexpr uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01
constexpr uint16_t kDosTime = 0;
constexpr uint32_t kRegularFileMode = 0100644;

// Version needed, flags, method, time, date, CRC-32 and both sizes: the part both headers share.
void put_entry_facts(std::string& out, const std::string& content) {
  put_le16(out, kVersionNeeded);
  put_le16(out, 0);
  put_le16(out, 0);
  put_le16(out, kDosTime);
  put_le16(out, kDosDate);
  // The checksum covers the uncompressed bytes, and with method 0 (stored) both sizes are the
  // same.
  put_le32(out, uint32_t(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(content.data()),
                               uInt(content.size()))));
  put_le32(out, uint32_t(content.size()));
  put_le32(out, uint32_t(content.size()));
}

}  // namespace

std::string make_sample_zip(const ZipContents& entries) {
  std::string out, directory;
  for (const auto& [name, content] : entries) {
    // Taken before the local header is written, because the directory record must point at that
    // header's first byte.
    const auto offset = uint32_t(out.size());
    put_le32(out, 0x04034b50);
    put_entry_facts(out, content);
    put_le16(out, uint16_t(name.size()));
    put_le16(out, 0);
    out += name;
    out += content;

    put_le32(directory, 0x02014b50);
    put_le16(directory, kVersionMadeBy);
    put_entry_facts(directory, content);
    put_le16(directory, uint16_t(name.size()));
    put_le16(directory, 0);  // extra field
    put_le16(directory, 0);  // comment
    put_le16(directory, 0);  // disk
    put_le16(directory, 0);  // internal attributes
    // Unix readers look for the mode in the upper 16 bits, which the Unix mark in kVersionMadeBy
    // tells them to do.
    put_le32(directory, kRegularFileMode << 16);
    put_le32(directory, offset);
    directory += name;
  }
  // Must be read before the directory is appended, or the end record would point past it.
  const auto directory_at = uint32_t(out.size());
  out += directory;
  put_le32(out, 0x06054b50);
  put_le16(out, 0);
  put_le16(out, 0);
  put_le16(out, uint16_t(entries.size()));
  put_le16(out, uint16_t(entries.size()));
  put_le32(out, uint32_t(directory.size()));
  put_le32(out, directory_at);
  put_le16(out, 0);
  return out;
}

}  // namespace quorvel
