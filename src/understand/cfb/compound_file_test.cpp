#include "understand/cfb/compound_file.h"

#include <gtest/gtest.h>

#include "support/compound_file_writer.h"

namespace quorvel {
namespace {

using testing::CompoundFileSpec;
using testing::set_fat_entry;
using testing::write_compound_file;

std::string pattern(size_t size, char seed) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i % 7);
  return bytes;
}

const CompoundEntry& entry_named(const CompoundFile& file, std::string_view name) {
  for (const auto& entry : file.entries) {
    if (entry.name == name) return entry;
  }
  throw std::runtime_error("no entry " + std::string(name));
}

TEST(CompoundFile, RejectsShortFilesOtherSignaturesAndSectorShifts) {
  std::string file = write_compound_file({{{"A", "x"}}, {}});
  EXPECT_TRUE(open_compound_file(file));
  EXPECT_FALSE(open_compound_file(file.substr(0, 31)));
  EXPECT_FALSE(open_compound_file("PK\x03\x04" + file.substr(4)));
  for (const char shift : {'\x0A', '\x08', '\x0D'}) {
    std::string other = file;
    other[30] = shift;
    EXPECT_FALSE(open_compound_file(other)) << int(shift);
  }
}

TEST(CompoundFile, ReadsStreamsFromTheMiniStreamAndFromSectors) {
  for (const uint16_t shift : {9, 12}) {
    const std::string small = pattern(4095, 'a');  // just under the default cutoff: mini stream
    const std::string large = pattern(4096, 'A');  // at the cutoff: regular sectors
    const auto file = open_compound_file(write_compound_file({{{"Small", small}, {"Large", large}, {"Empty", ""}}, {}, shift}));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->sector_size, 1u << shift);
    EXPECT_EQ(read_stream(*file, {"Small"}, 1 << 20), small);
    EXPECT_EQ(read_stream(*file, {"large"}, 1 << 20), large);
    EXPECT_EQ(read_stream(*file, {"LARGE"}, 100), large.substr(0, 100));
    EXPECT_EQ(read_stream(*file, {"Missing", "Empty"}, 100), "");
    EXPECT_EQ(read_stream(*file, {"Missing"}, 100), std::nullopt);
  }
}

// The writer puts the header first, then one FAT sector, then the directory.
constexpr size_t kFatOffset = 512;
constexpr size_t kDirectoryOffset = 1024;

TEST(CompoundFile, HonoursTheHeadersMiniStreamCutoff) {
  const std::string stream = pattern(3000, 'k');
  std::string bytes = write_compound_file({{{"S", stream}}, {}});
  // Below a lowered cutoff of 1024 the stream is read through the FAT from its mini sector
  // number 0, which is the FAT's own sector: one sector of FAT bytes, then the chain ends.
  bytes.replace(56, 4, std::string("\x00\x04\x00\x00", 4));
  const auto lowered = open_compound_file(bytes);
  ASSERT_TRUE(lowered);
  EXPECT_EQ(lowered->mini_stream_cutoff, 1024u);
  EXPECT_EQ(read_stream(*lowered, {"S"}, 1 << 20), bytes.substr(kFatOffset, 512));
  bytes.replace(56, 4, std::string(4, '\0'));  // 0 means the default, 4096
  EXPECT_EQ(read_stream(*open_compound_file(bytes), {"S"}, 1 << 20), stream);
}

TEST(CompoundFile, ReadsTheFatThroughADifatChain) {
  const std::string large = pattern(6000, 'D');
  std::string bytes = write_compound_file({{{"Large", large}}, {}});
  const auto difat_sector = static_cast<uint32_t>(bytes.size() / 512 - 1);
  std::string difat = testing::le32(0);  // the FAT is sector 0
  while (difat.size() < 508) difat += testing::le32(0xFFFFFFFF);
  bytes += difat + testing::le32(difat_sector);  // its next DIFAT sector is itself
  bytes.replace(76, 4, testing::le32(0xFFFFFFFF));
  bytes.replace(68, 4, testing::le32(difat_sector));
  for (const uint32_t count : {1u, 0xFFFFFFFFu}) {
    bytes.replace(72, 4, testing::le32(count));
    EXPECT_EQ(read_stream(*open_compound_file(bytes), {"Large"}, 1 << 20), large) << count;
  }
}

TEST(CompoundFile, EndsAChainThatLoopsBack) {
  const std::string large = pattern(512 * 12, 'L');
  std::string bytes = write_compound_file({{{"Large", large}}, {}});
  const uint32_t start = entry_named(*open_compound_file(bytes), "Large").start_sector;
  set_fat_entry(bytes, start + 2, start);  // third sector points back to the first
  const auto file = open_compound_file(bytes);
  ASSERT_TRUE(file);
  EXPECT_EQ(read_stream(*file, {"Large"}, 1 << 20), large.substr(0, 512 * 3));

  set_fat_entry(bytes, start, start);  // a sector that points at itself
  EXPECT_EQ(read_stream(*open_compound_file(bytes), {"Large"}, 1 << 20), large.substr(0, 512));

  // The same in the mini stream: the third mini sector points back to the first.
  const std::string small = pattern(64 * 5, 's');
  std::string mini = write_compound_file({{{"Small", small}}, {}});
  const uint32_t mini_fat_sector = *reinterpret_cast<const uint32_t*>(mini.data() + 60);
  mini.replace((mini_fat_sector + 1) * 512 + 2 * 4, 4, testing::le32(0));
  EXPECT_EQ(read_stream(*open_compound_file(mini), {"Small"}, 1 << 20), small.substr(0, 64 * 3));
}

TEST(CompoundFile, FindsOnlyTheRootsOwnStreams) {
  const auto file = open_compound_file(write_compound_file(
      {{{"__substg1.0_0037001F", "s"}}, {{"__attach_version1.0_#00000000", {{"__substg1.0_3707001F", "n"}}}}}));
  ASSERT_TRUE(file);
  EXPECT_EQ(read_stream(*file, {"__substg1.0_0037001F"}, 10), "s");
  EXPECT_EQ(read_stream(*file, {"__substg1.0_3707001F"}, 10), std::nullopt);
  EXPECT_EQ(read_stream(*file, {"__attach_version1.0_#00000000"}, 10), std::nullopt);  // a storage, not a stream
}

TEST(CompoundFile, SurvivesDamagedHeadersAndDirectories) {
  const std::string good = write_compound_file({{{"Data", pattern(5000, 'd')}, {"Mini", "mini"}}, {}});
  // Every cut of the file opens (or is rejected) without fault and reads what is left.
  for (size_t size : {32, 60, 75, 100, 511, 512, 1024, 1500, 2048, 4000}) {
    const auto file = open_compound_file(good.substr(0, size));
    ASSERT_TRUE(file) << size;
    (void)read_stream(*file, {"Data", "Mini"}, 1 << 20);
  }
  // A 512-byte-sector entry keeps only the low part of its size.
  std::string high_size = good;
  const size_t directory = kDirectoryOffset;
  high_size[directory + 128 + 124] = '\x01';
  EXPECT_EQ(open_compound_file(high_size)->entries[1].size, 5000u);
  // Sibling and child numbers that loop or point past the directory end the walk.
  std::string looped = good;
  looped.replace(directory + 128 + 72, 4, std::string("\x00\x00\x00\x00", 4));  // right sibling: the root
  looped.replace(directory + 256 + 68, 4, std::string("\x01\x00\x00\x00", 4));  // left sibling: entry 1
  looped.replace(directory + 256 + 72, 4, std::string("\x40\x00\x00\x00", 4));  // right sibling: past the end
  EXPECT_EQ(read_stream(*open_compound_file(looped), {"Mini"}, 10), std::nullopt);
}

}  // namespace
}  // namespace quorvel
