/*
 * Lays out a compound file in memory and returns its bytes. The directory entries are built first,
 * then small streams are packed into the mini stream, the sectors of the regions are counted, and
 * the FAT is sized to cover them and itself. After that, sectors are handed out in the same order
 * in which the regions are joined at the end; the start sectors in the entries and the header are
 * right only while the two orders agree.
 */
#include "support/compound_file_writer.h"

#include <stdexcept>

namespace quorvel::testing {
namespace {

constexpr uint32_t kFree = 0xFFFF'FFFF;
constexpr uint32_t kEndOfChain = 0xFFFF'FFFE;
constexpr uint32_t kFatSector = 0xFFFF'FFFD;
constexpr uint32_t kNoEntry = 0xFFFF'FFFF;
constexpr size_t kMiniCutoff = 4096;
constexpr size_t kMiniSector = 64;

void put32(std::string& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Rounds up: 513 bytes take 2 units of 512, and 0 bytes take none, so padding an empty string
// leaves it empty.
size_t units(size_t bytes, size_t unit) { return (bytes + unit - 1) / unit; }

void pad_to(std::string& bytes, size_t unit, char fill = '\0') { bytes.resize(units(bytes.size(), unit) * unit, fill); }

struct Entry {
  std::string name;
  uint8_t type;  // 1 storage, 2 stream, 5 root
  uint32_t child = kNoEntry;
  uint32_t right = kNoEntry;
  uint32_t start = kEndOfChain;
  uint64_t size = 0;
  // Points into the caller's spec, which must outlive the entry; null for the root and for
  // storages.
  const std::string* bytes = nullptr;
};

std::string entry_bytes(const Entry& entry) {
  std::string raw(128, '\0');
  if (entry.name.size() > 31) throw std::runtime_error("compound entry name too long");
  for (size_t i = 0; i < entry.name.size(); ++i) raw[2 * i] = entry.name[i];
  // The length counts the bytes of the UTF-16 name with its closing null: "Root Entry" has 10
  // characters, so 22. The 64-byte name field therefore holds at most 31 characters.
  raw[64] = static_cast<char>((entry.name.size() + 1) * 2);
  raw[66] = static_cast<char>(entry.type);
  raw[67] = 1;  // black
  put32(raw, 68, kNoEntry);
  put32(raw, 72, entry.right);
  put32(raw, 76, entry.child);
  put32(raw, 116, entry.start);
  put32(raw, 120, static_cast<uint32_t>(entry.size));
  put32(raw, 124, static_cast<uint32_t>(entry.size >> 32));
  return raw;
}

// Root, then each root stream and storage (siblings chained to the right), then storage streams.
std::vector<Entry> directory_entries(const CompoundFileSpec& spec) {
  std::vector<Entry> entries = {{"Root Entry", 5}};
  std::vector<uint32_t> root_children;
  for (const auto& stream : spec.streams) {
    root_children.push_back(static_cast<uint32_t>(entries.size()));
    entries.push_back({stream.name, 2, kNoEntry, kNoEntry, kEndOfChain, stream.bytes.size(), &stream.bytes});
  }
  for (const auto& storage : spec.storages) {
    const auto storage_index = static_cast<uint32_t>(entries.size());
    root_children.push_back(storage_index);
    entries.push_back({storage.name, 1});
    uint32_t previous = kNoEntry;
    for (const auto& stream : storage.streams) {
      const auto index = static_cast<uint32_t>(entries.size());
      entries.push_back({stream.name, 2, kNoEntry, kNoEntry, kEndOfChain, stream.bytes.size(), &stream.bytes});
      if (previous == kNoEntry) {
        entries[storage_index].child = index;
      } else {
        entries[previous].right = index;
      }
      previous = index;
    }
  }
  // With root streams A and B and a storage S, these are entries 1, 2 and 3: the root's child is
  // 1, entry 1 points right to 2, and 2 to 3.
  for (size_t i = 0; i < root_children.size(); ++i) {
    if (i == 0) entries[0].child = root_children[0];
    if (i + 1 < root_children.size()) entries[root_children[i]].right = root_children[i + 1];
  }
  return entries;
}

}  // namespace

std::string le16(uint16_t value) { return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)}; }

std::string le32(uint32_t value) {
  std::string out(4, '\0');
  put32(out, 0, value);
  return out;
}

std::string utf16le(std::u16string_view text) {
  std::string out;
  for (const char16_t unit : text) out += le16(unit);
  return out;
}

std::string write_compound_file(const CompoundFileSpec& spec) {
  const size_t sector_size = size_t{1} << spec.sector_shift;
  std::vector<Entry> entries = directory_entries(spec);

  // Small streams into the mini stream, with their mini FAT chains.
  std::string mini_stream;
  std::vector<uint32_t> mini_fat;
  for (auto& entry : entries) {
    // Empty streams keep the end-of-chain start and take no space; a stream of exactly 4096 bytes
    // already goes to ordinary sectors.
    if (entry.type != 2 || entry.size >= kMiniCutoff || entry.size == 0) continue;
    entry.start = static_cast<uint32_t>(mini_fat.size());
    const size_t count = units(entry.size, kMiniSector);
    // A first stream of 150 bytes takes 3 mini sectors, so it starts at 0 and adds the entries 1,
    // 2 and end of chain.
    for (size_t i = 0; i < count; ++i) mini_fat.push_back(i + 1 < count ? entry.start + i + 1 : kEndOfChain);
    mini_stream += *entry.bytes;
    pad_to(mini_stream, kMiniSector);
  }
  // The root entry describes the mini stream. Its size is taken here, before the padding to a
  // whole sector further down.
  entries[0].size = mini_stream.size();

  std::string directory;
  std::string mini_fat_bytes;
  for (const uint32_t next : mini_fat) mini_fat_bytes += le32(next);
  // Bytes of 0xFF make the unused entries of the last sector read as free.
  pad_to(mini_fat_bytes, sector_size, '\xFF');

  // Regions after the FAT, in order: directory, mini FAT, mini stream, large streams.
  const size_t directory_sectors = units(entries.size() * 128, sector_size);
  size_t data_sectors = directory_sectors + mini_fat_bytes.size() / sector_size + units(mini_stream.size(), sector_size);
  for (auto& entry : entries) {
    if (entry.type == 2 && entry.size >= kMiniCutoff) data_sectors += units(entry.size, sector_size);
  }
  // The FAT also needs entries for its own sectors. With 512-byte sectors one holds 128 entries:
  // 127 data sectors fit with one FAT sector, 128 need a second.
  size_t fat_sectors = 1;
  while (fat_sectors * (sector_size / 4) < data_sectors + fat_sectors) ++fat_sectors;
  // The header has room for 109 FAT sector numbers, and no further list is written.
  if (fat_sectors > 109) throw std::runtime_error("compound file too large for the writer");

  std::vector<uint32_t> fat(fat_sectors * (sector_size / 4), kFree);
  for (size_t i = 0; i < fat_sectors; ++i) fat[i] = kFatSector;
  uint32_t next_sector = static_cast<uint32_t>(fat_sectors);
  auto allocate = [&](size_t count) {
    const uint32_t start = count ? next_sector : kEndOfChain;
    for (size_t i = 0; i < count; ++i, ++next_sector) fat[next_sector] = i + 1 < count ? next_sector + 1 : kEndOfChain;
    return start;
  };
  const uint32_t directory_start = allocate(directory_sectors);
  const uint32_t mini_fat_start = allocate(mini_fat_bytes.size() / sector_size);
  entries[0].start = allocate(units(mini_stream.size(), sector_size));
  std::string large;
  for (auto& entry : entries) {
    if (entry.type != 2 || entry.size < kMiniCutoff) continue;
    entry.start = allocate(units(entry.size, sector_size));
    large += *entry.bytes;
    pad_to(large, sector_size);
  }
  // The entries become bytes only now, because their start sectors were not known before.
  for (const auto& entry : entries) directory += entry_bytes(entry);
  pad_to(directory, sector_size);
  pad_to(mini_stream, sector_size);

  std::string header(512, '\0');
  header.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
  header.replace(24, 2, le16(0x3E));
  header.replace(26, 2, le16(spec.sector_shift == 12 ? 4 : 3));
  header.replace(28, 2, le16(0xFFFE));
  header.replace(30, 2, le16(spec.sector_shift));
  header.replace(32, 2, le16(6));
  put32(header, 40, spec.sector_shift == 12 ? static_cast<uint32_t>(directory_sectors) : 0);
  put32(header, 44, static_cast<uint32_t>(fat_sectors));
  put32(header, 48, directory_start);
  put32(header, 56, kMiniCutoff);
  put32(header, 60, mini_fat.empty() ? kEndOfChain : mini_fat_start);
  put32(header, 64, static_cast<uint32_t>(mini_fat_bytes.size() / sector_size));
  put32(header, 68, kEndOfChain);
  for (size_t i = 0; i < 109; ++i) put32(header, 76 + 4 * i, i < fat_sectors ? static_cast<uint32_t>(i) : kFree);
  // Sector 0 begins one whole sector into the file, so with 4096-byte sectors the 512-byte header
  // is padded to 4096.
  pad_to(header, sector_size);

  std::string fat_bytes;
  for (const uint32_t next : fat) fat_bytes += le32(next);
  return header + fat_bytes + directory + mini_fat_bytes + mini_stream + large;
}

void set_fat_entry(std::string& file, uint32_t sector, uint32_t next) {
  const size_t sector_size = size_t{1} << static_cast<unsigned char>(file[30]);
  const size_t per_sector = sector_size / 4;
  // The FAT fills sectors 0 onwards, right after the header. With 512-byte sectors, sector 130 is
  // entry 2 of FAT sector 1, at 2 * 512 + 2 * 4 = 1032.
  put32(file, (sector / per_sector + 1) * sector_size + (sector % per_sector) * 4, next);
}

}  // namespace quorvel::testing
