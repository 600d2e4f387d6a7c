#include <array>

#include "understand/sniff/byte_reads.h"
#include "understand/sniff/container_types.h"

namespace quorvel {
namespace {

using namespace std::string_view_literals;

// Class ids as stored on disk (first three fields little-endian) of the root entries that Word,
// Excel, PowerPoint and Windows Installer write.
struct RootClass {
  std::string_view class_id;
  std::string_view extension;
};

constexpr std::array kRootClasses = {
    RootClass{"\x06\x09\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46"sv, "doc"},  // Word 97-2003
    RootClass{"\x00\x09\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46"sv, "doc"},  // Word 6 and 95
    RootClass{"\x20\x08\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46"sv, "xls"},  // Excel 97-2003
    RootClass{"\x10\x08\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46"sv, "xls"},  // Excel 5 and 95
    RootClass{"\x10\x8D\x81\x64\x9B\x4F\xCF\x11\x86\xEA\x00\xAA\x00\xB9\x29\xE8"sv, "ppt"},  // PowerPoint 97-2003
    RootClass{"\x84\x10\x0C\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46"sv, "msi"},  // Windows Installer
};

constexpr size_t kSectorShiftAt = 0x1E;
constexpr size_t kFirstDirectorySectorAt = 0x30;
constexpr size_t kEntryTypeAt = 0x42;
constexpr size_t kEntryClassIdAt = 0x50;
constexpr char kRootStorage = 5;
constexpr uint32_t kLastRegularSector = 0xFFFFFFF9;

// Offset of the first directory entry (the root storage), from the header.
std::optional<uint64_t> root_entry_offset(std::string_view bytes) {
  const auto shift = read_u16(bytes, kSectorShiftAt, ByteOrder::Little);
  const auto sector = read_u32(bytes, kFirstDirectorySectorAt, ByteOrder::Little);
  if (!shift || (*shift != 9 && *shift != 12) || !sector || *sector > kLastRegularSector) return std::nullopt;
  return (uint64_t{*sector} + 1) << *shift;  // sector 0 follows the one-sector header
}

}  // namespace

std::optional<std::string_view> compound_file_extension(std::string_view bytes) {
  const auto root = root_entry_offset(bytes);
  if (!root) return std::nullopt;
  const auto type = bytes_at(bytes, *root + kEntryTypeAt, 1);
  const auto class_id = bytes_at(bytes, *root + kEntryClassIdAt, 16);
  if (!type || (*type)[0] != kRootStorage || !class_id) return std::nullopt;
  for (const RootClass& known : kRootClasses) {
    if (known.class_id == *class_id) return known.extension;
  }
  return std::nullopt;
}

}  // namespace quorvel
