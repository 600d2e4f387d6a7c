// The program's own reader of compound files (the container of Word, Excel and PowerPoint 97-2003
// files and Outlook messages). Works on the whole file in memory, never writes, and survives
// damaged or hostile files: every offset is checked against the data and every sector chain ends
// at its first repeated sector. Used by the old-Office readers; one instance per thread.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

struct CompoundEntry {
  static constexpr uint8_t kStream = 2;
  std::string name;
  uint64_t size = 0;
  uint32_t start_sector = 0;
  uint32_t left = 0;
  uint32_t right = 0;
  uint32_t child = 0;
  uint8_t type = 0;
};

struct CompoundFile {
  std::string bytes;
  uint32_t sector_size = 512;
  std::vector<uint32_t> fat;
  std::vector<uint32_t> mini_fat;
  std::string mini_stream;
  std::vector<CompoundEntry> entries;  // in file order; entry 0 is the root
  uint32_t mini_stream_cutoff = 4096;
};

// The compound file held in `bytes`; nothing for a file shorter than 32 bytes, another
// signature, or a sector shift other than 9 or 12. Damage inside gives fewer entries or
// shorter streams, never an error.
std::optional<CompoundFile> open_compound_file(std::string bytes);

// The first stream among the root's children whose name is one of `names` (ASCII letters
// compared case-insensitively), read up to `limit` bytes; nothing when none matches.
std::optional<std::string> read_stream(const CompoundFile& file, std::initializer_list<std::string_view> names,
                                       uint64_t limit);

}  // namespace quorvel
