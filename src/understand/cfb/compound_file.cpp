/*
 * Parses a compound file held in memory and reads named streams from it. Opening runs in a fixed
 * order, since each step needs the one before: sector size, FAT, directory entries, then the mini
 * stream and its table, both found through the FAT. Reading a stream searches the root's child
 * tree and follows the FAT or the mini FAT, depending on the stream's size. Both tables go through
 * the same Chain class, which stops at damage and keeps what it has read so far.
 */
#include "understand/cfb/compound_file.h"

#include <algorithm>
#include <limits>

#include "understand/extract/little_endian.h"
#include "understand/extract/text_decode.h"
#include "util/text/ascii_text.h"

namespace quorvel {
namespace {

constexpr std::string_view kSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr uint32_t kNoSector = 0xFFFF'FFFF;
constexpr uint32_t kFirstSpecialSector = 0xFFFF'FFFA;
constexpr uint32_t kMiniSectorSize = 64;
constexpr uint32_t kDirectoryEntrySize = 128;
constexpr size_t kHeaderDifatEntries = 109;
constexpr uint64_t kNoLimit = std::numeric_limits<uint64_t>::max();

bool is_special(uint32_t sector) { return sector >= kFirstSpecialSector; }

// A header field beyond the end of a short file reads as "no sector".
uint32_t header_sector(std::string_view file, uint64_t offset) { return le32_at(file, offset).value_or(kNoSector); }

// 32-bit little-endian values of `bytes`; a trailing partial value is ignored.
std::vector<uint32_t> u32_values(std::string_view bytes) {
  std::vector<uint32_t> values(bytes.size() / 4);
  for (size_t i = 0; i < values.size(); ++i) values[i] = *le32_at(bytes, 4 * i);
  return values;
}

// A chain of units (regular sectors of the file, or mini sectors of the mini stream) read
// through its allocation table, up to `limit` bytes. Ends at a special or repeated number, a
// unit not wholly inside the data, or a number past the table's end.
class Chain {
 public:
  // Keeps a view and a reference, not copies, so a Chain must not outlive the CompoundFile it was
  // made from.
  Chain(std::string_view data, const std::vector<uint32_t>& table, uint64_t unit, uint64_t first_offset)
      : data_(data), table_(table), unit_(unit), first_offset_(first_offset) {}

  std::string read(uint32_t start, uint64_t limit) const {
    std::string out;
    const uint64_t units = data_.size() / unit_ + 1;
    std::vector<bool> visited(static_cast<size_t>(units), false);
    uint32_t current = start;
    while (out.size() < limit && !is_special(current)) {
      const uint64_t offset = first_offset_ + static_cast<uint64_t>(current) * unit_;
      // The first test keeps the index inside `visited`, and the offset is compared with the size
      // before the subtraction, which would otherwise wrap.
      if (current >= units || visited[current] || offset > data_.size() || data_.size() - offset < unit_) break;
      visited[current] = true;
      out.append(data_.substr(offset, unit_));
      // Checked after the append, so a unit without a table entry still gives its bytes and only
      // the chain ends.
      if (current >= table_.size()) break;
      current = table_[current];
    }
    // Whole units are appended, so the last may overshoot: a limit of 100 with 64-byte units
    // collects 128 bytes and is cut to 100.
    if (out.size() > limit) out.resize(static_cast<size_t>(limit));
    return out;
  }

 private:
  std::string_view data_;
  const std::vector<uint32_t>& table_;
  uint64_t unit_;
  uint64_t first_offset_;
};

// The header takes the first sector-sized slot, so sector 0 starts at byte 512 in a file with
// 512-byte sectors. The mini stream has no header and starts at 0.
Chain fat_chain(const CompoundFile& file) { return Chain(file.bytes, file.fat, file.sector_size, file.sector_size); }

Chain mini_chain(const CompoundFile& file) { return Chain(file.mini_stream, file.mini_fat, kMiniSectorSize, 0); }

bool sector_in_file(const CompoundFile& file, uint32_t sector) {
  const uint64_t offset = (static_cast<uint64_t>(sector) + 1) * file.sector_size;
  return offset <= file.bytes.size() && file.bytes.size() - offset >= file.sector_size;
}

// The bytes of a sector that `sector_in_file` accepted.
std::string_view sector_bytes(const CompoundFile& file, uint32_t sector) {
  return std::string_view(file.bytes).substr((static_cast<uint64_t>(sector) + 1) * file.sector_size, file.sector_size);
}

void append_listed_sectors(std::string_view values, std::vector<uint32_t>& list) {
  for (size_t at = 0; at + 4 <= values.size(); at += 4) {
    const uint32_t sector = *le32_at(values, at);
    if (!is_special(sector)) list.push_back(sector);
  }
}

// The FAT's own sectors: the header's entries, then the DIFAT chain.
std::vector<uint32_t> fat_sector_list(const CompoundFile& file) {
  std::vector<uint32_t> list;
  const std::string_view bytes = file.bytes;
  // The 109 header entries span bytes 76 to 511. The min keeps substr from throwing on a file
  // shorter than 76 bytes.
  append_listed_sectors(bytes.substr(std::min<size_t>(bytes.size(), 76), 4 * kHeaderDifatEntries), list);
  // A loose cap from the declared DIFAT sector count: a count of 1 gives 2 here, and the loop then
  // reads at most three sectors.
  const uint64_t most_difat = static_cast<uint64_t>(le32_at(file.bytes, 72).value_or(kNoSector)) + 1;
  std::vector<bool> visited;
  uint64_t visits = 0;
  for (uint32_t sector = header_sector(file.bytes, 68); !is_special(sector);) {
    if (visits > most_difat || !sector_in_file(file, sector)) break;
    // Grown only after the sector is known to lie in the file, so a wild number cannot cause a
    // huge allocation.
    if (visited.size() <= sector) visited.resize(sector + 1, false);
    if (visited[sector]) break;
    visited[sector] = true;
    ++visits;
    const std::string_view data = sector_bytes(file, sector);
    // The last four bytes of a DIFAT sector link to the next one, so a 512-byte sector lists 127
    // FAT sectors.
    append_listed_sectors(data.substr(0, file.sector_size - 4), list);
    sector = *le32_at(data, file.sector_size - 4);
  }
  return list;
}

// The FAT; entries for sectors past the end of the file are never consulted, so it stops there.
std::vector<uint32_t> read_fat(const CompoundFile& file) {
  const size_t sectors_in_file = file.bytes.size() / file.sector_size;
  std::vector<uint32_t> fat;
  for (const uint32_t sector : fat_sector_list(file)) {
    // Checked before each sector, so the table can exceed the file's sector count by less than one
    // sector's entries.
    if (fat.size() >= sectors_in_file) break;
    if (!sector_in_file(file, sector)) continue;
    const auto values = u32_values(sector_bytes(file, sector));
    fat.insert(fat.end(), values.begin(), values.end());
  }
  return fat;
}

CompoundEntry decode_entry(std::string_view raw, uint32_t sector_size) {
  CompoundEntry entry;
  // The stored length is in bytes: an odd one is rounded down to whole UTF-16 units and capped at
  // the 64-byte field, so 33 becomes 32.
  const size_t name_bytes = std::min<size_t>(*le16_at(raw, 64) & ~1u, 64);
  entry.name = utf16_to_utf8(raw.substr(0, name_bytes), Utf16Order::Little);
  while (!entry.name.empty() && entry.name.back() == '\0') entry.name.pop_back();
  entry.type = static_cast<uint8_t>(raw[66]);
  entry.left = *le32_at(raw, 68);
  entry.right = *le32_at(raw, 72);
  entry.child = *le32_at(raw, 76);
  entry.start_sector = *le32_at(raw, 116);
  entry.size = *le32_at(raw, 120);
  // With 512-byte sectors the upper half of the size is ignored, as it may hold leftover data.
  if (sector_size != 512) entry.size += static_cast<uint64_t>(*le32_at(raw, 124)) << 32;
  return entry;
}

}  // namespace

std::optional<CompoundFile> open_compound_file(std::string bytes) {
  // The 32 bytes cover the shift at offsets 30 and 31, so the read below has a value.
  if (bytes.size() < 32 || !bytes.starts_with(kSignature)) return std::nullopt;
  const uint16_t shift = *le16_at(bytes, 30);
  if (shift != 9 && shift != 12) return std::nullopt;
  CompoundFile file;
  // Moved in before any view is taken, because the helpers below read from file.bytes.
  file.bytes = std::move(bytes);
  file.sector_size = 1u << shift;
  const uint32_t cutoff = le32_at(file.bytes, 56).value_or(0);
  file.mini_stream_cutoff = cutoff == 0 ? 4096 : cutoff;
  file.fat = read_fat(file);

  // Read without a limit, so the directory ends where its chain does; a trailing partial entry is
  // dropped below.
  const std::string directory = fat_chain(file).read(header_sector(file.bytes, 48), kNoLimit);
  file.entries.reserve(directory.size() / kDirectoryEntrySize);
  for (size_t at = 0; at + kDirectoryEntrySize <= directory.size(); at += kDirectoryEntrySize) {
    file.entries.push_back(decode_entry(std::string_view(directory).substr(at, kDirectoryEntrySize), file.sector_size));
  }
  if (!file.entries.empty()) {
    const CompoundEntry& root = file.entries.front();
    // The root's own start and size describe the mini stream, from which small streams are cut in
    // 64-byte units.
    file.mini_stream = fat_chain(file).read(root.start_sector, root.size);
    file.mini_fat = u32_values(fat_chain(file).read(header_sector(file.bytes, 60), kNoLimit));
  }
  return file;
}

std::optional<std::string> read_stream(const CompoundFile& file, std::initializer_list<std::string_view> names,
                                       uint64_t limit) {
  if (file.entries.empty()) return std::nullopt;
  std::vector<bool> visited(file.entries.size(), false);
  // Only sibling links are followed from here, never an entry's own child, so streams inside
  // nested storages are not found.
  std::vector<uint32_t> pending = {file.entries.front().child};
  while (!pending.empty()) {
    const uint32_t index = pending.back();
    pending.pop_back();
    // Absent links such as 0xFFFFFFFF fail the range check, and the visited test ends loops in a
    // damaged tree.
    if (index >= file.entries.size() || visited[index]) continue;
    visited[index] = true;
    const CompoundEntry& entry = file.entries[index];
    const bool wanted = std::any_of(names.begin(), names.end(), [&](std::string_view name) { return equals_ascii_ci(entry.name, name); });
    if (entry.type == CompoundEntry::kStream && wanted) {
      const uint64_t length = std::min(entry.size, limit);
      // Chosen by the full declared size, not the limited length: with a cutoff of 4096, a
      // 10,000-byte stream read up to 100 bytes still lies in regular sectors.
      const Chain chain = entry.size < file.mini_stream_cutoff ? mini_chain(file) : fat_chain(file);
      return chain.read(entry.start_sector, length);
    }
    // The left entry is pushed last and so visited first, which decides the match when several
    // names fit.
    pending.push_back(entry.right);
    pending.push_back(entry.left);
  }
  return std::nullopt;
}

}  // namespace quorvel
