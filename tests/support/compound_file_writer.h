// Writes small compound files (the container of old Office files and Outlook messages) for tests:
// streams in the root storage and in sub-storages, small streams in the mini stream, 512- or
// 4096-byte sectors. Layout: FAT sectors first, then the directory, mini FAT, mini stream and
// the large streams, each chain in consecutive sectors. Throws std::runtime_error when the
// content does not fit this simple layout (a test fault).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel::testing {

struct CompoundStreamSpec {
  std::string name;  // ASCII
  std::string bytes;
};

struct CompoundStorageSpec {
  std::string name;
  std::vector<CompoundStreamSpec> streams;
};

struct CompoundFileSpec {
  std::vector<CompoundStreamSpec> streams;     // in the root storage
  std::vector<CompoundStorageSpec> storages;   // below the root
  uint16_t sector_shift = 9;
};

std::string write_compound_file(const CompoundFileSpec& spec);

// Points the FAT entry of `sector` at `next`, in a file this writer made.
void set_fat_entry(std::string& file, uint32_t sector, uint32_t next);

// The little-endian bytes of a value, for building records.
std::string le16(uint16_t value);
std::string le32(uint32_t value);
// UTF-16LE bytes of `text`.
std::string utf16le(std::u16string_view text);

}  // namespace quorvel::testing
