/*
 * Feeds the sniffer hand-built first bytes and real image fixtures, and checks the extension it
 * gives, or that it gives none. Two local builders lay out compound files and ISO media byte by
 * byte, so that one detail, such as the class id or the track handlers, can vary while the rest
 * stays fixed. A sniffed extension then goes through file_kind_from_extension, which ties the
 * sniffer's names to the kind rule. A separate test pins the read limit by placing the deciding
 * bytes beyond it.
 */
#include "understand/sniff/sniff_file_type.h"

#include <gtest/gtest.h>

#include "support/image_bytes.h"
#include "support/temp_home.h"
#include "understand/kinds/file_kind.h"

namespace quorvel {
namespace {

using namespace std::literals;
using namespace testing;

// A compound file whose root entry (in the sector after the header) has this class id.
std::string compound_file(std::string_view class_id, uint32_t directory_sector = 0) {
  // The header fills exactly one 512-byte sector: 8 signature bytes and 504 zeros. The s suffix
  // matters here and below, since a plain literal would end at its first zero byte.
  std::string header = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"s + std::string(512 - 8, '\0');
  // A sector shift of 9 means sectors of 2^9 = 512 bytes, the size the filler below counts in.
  header.replace(0x1C, 4, "\xFE\xFF\x09\x00"s);  // byte order mark, sector shift 9
  // Offset 0x30 holds the number of the first directory sector. Numbering starts after the header,
  // so sector n begins at 512 * (n + 1).
  header.replace(0x30, 4, le32(directory_sector));
  std::string root(128, '\0');
  // Entry names are UTF-16 little-endian: the ten characters of "Root Entry" take 20 bytes.
  root.replace(0, 20, "R\0o\0o\0t\0 \0E\0n\0t\0r\0y\0"s);
  // Object type 5 marks the root storage, the entry whose class id names the program.
  root[0x42] = 5;
  // The class id must be exactly 16 bytes; a longer or shorter one would change the length of the
  // 128-byte entry.
  root.replace(0x50, 16, class_id);
  // The filler moves the root to the sector the header names: with directory_sector 0 it starts at
  // byte 512, with 16 at 512 + 8,192 = 8,704.
  return header + std::string(512 * directory_sector, '\0') + root;
}

// An ISO media file with one track for each handler code: "vide" for pictures, "soun" for sound.
// The brand alone does not tell a film from a sound file, so the handlers decide between mp4 and
// m4a in the cases below.
std::string iso_movie(std::string_view brand, std::vector<std::string_view> handlers) {
  std::string tracks;
  for (std::string_view handler : handlers) {
    // In the hdlr box the handler code follows a four-byte zero field and precedes twelve reserved
    // bytes; the box has to sit in mdia inside trak to describe a track.
    tracks += iso_box("trak", iso_box("mdia", iso_full_box("hdlr", 0, be32(0) + std::string(handler) + std::string(12, '\0'))));
  }
  return ftyp_box(brand, {brand, "mp41"}) + iso_box("moov", tracks);
}

// One row of the table: the bytes, the extension expected of them and the kind that extension
// should lead to.
struct SniffCase {
  const char* name;
  std::string bytes;
  // Empty when the sniffer must give no name; kind is then not looked at.
  std::optional<std::string> extension;
  // Rows that leave this out, such as ico, elf and sqlite, expect their extension to map to Other.
  FileKind kind = FileKind::Other;  // what the sniffed extension means for the kind rule
};

TEST(SniffFileType, NamesEachSignature) {
  // Class ids as stored on disk, where the first three fields are little-endian: 20 08 02 00 reads
  // as 0x00020820.
  const std::string excel = "\x20\x08\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46"s;
  const std::string word = "\x06\x09\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46"s;
  const std::string powerpoint = "\x10\x8D\x81\x64\x9B\x4F\xCF\x11\x86\xEA\x00\xAA\x00\xB9\x29\xE8"s;
  // Some signatures lie far from the start, hence the padding: "ustar" at byte 257, "BOOKMOBI" at
  // 60, the epub's "mimetype" at 4 + 26 = 30. Literals such as "\x7F" "ELF" are split because a
  // hex escape takes in every hex digit after it, and E is one. The last rows are near misses:
  // text that merely begins with BM or ID3, or a signature cut short, must stay unnamed.
  const SniffCase cases[] = {
      {"pdf", "%PDF-1.7\n%\xE2\xE3\n"s, "pdf", FileKind::Pdf},
      {"png", png_bytes(2, 2), "png", FileKind::Image},
      {"jpeg", jpeg_bytes(2, 2), "jpg", FileKind::Image},
      {"gif87", "GIF87a\x02\0\x02\0"s, "gif", FileKind::Image},
      {"gif89", gif_bytes(2, 2), "gif", FileKind::Image},
      {"webp", webp_lossy_bytes(2, 2), "webp", FileKind::Image},
      {"tiff little-endian", tiff_bytes(false, {}), "tif", FileKind::Image},
      {"tiff big-endian", tiff_bytes(true, {}), "tif", FileKind::Image},
      {"bmp", bmp_bytes(2, 2), "bmp", FileKind::Image},
      {"ico", ico_bytes({{16, 16}}), "ico"},
      {"psd", "8BPS\0\1\0\0\0\0\0\0"s, "psd", FileKind::Design},
      {"heic", heif_bytes("heic", {{2, 2}}), "heic", FileKind::Image},
      {"avif under a general major brand", ftyp_box("mif1", {"mif1", "avif"}), "avif", FileKind::Image},
      {"general heif", ftyp_box("mif1", {"mif1", "miaf"}), "heif", FileKind::Image},
      {"m4a", ftyp_box("M4A ", {"M4A ", "mp42", "isom"}), "m4a", FileKind::Audio},
      {"m4v", ftyp_box("M4V ", {"M4V ", "mp42"}), "m4v", FileKind::Video},
      {"quicktime", ftyp_box("qt  ", {"qt  "}), "mov", FileKind::Video},
      {"mp4 with a video track", iso_movie("isom", {"soun", "vide"}), "mp4", FileKind::Video},
      {"mp4 with sound only", iso_movie("mp42", {"soun"}), "m4a", FileKind::Audio},
      {"mp4 without a visible track", ftyp_box("isom", {"isom", "mp41"}) + iso_box("mdat", "data"), std::nullopt},
      {"unknown brand", ftyp_box("zzzz", {"zzzz"}), std::nullopt},
      {"webm", "\x1A\x45\xDF\xA3\x9F\x42\x86\x81\x01\x42\x82\x84webm"s, "webm", FileKind::Video},
      {"mkv", "\x1A\x45\xDF\xA3\xA3\x42\x86\x81\x01\x42\x82\x88matroska"s, "mkv", FileKind::Video},
      {"avi", "RIFF\0\0\0\0AVI LIST"s, "avi", FileKind::Video},
      {"flv", "FLV\x01\x05\0\0\0\x09"s, "flv", FileKind::Video},
      {"flv without video", "FLV\x01\x04\0\0\0\x09"s, std::nullopt},
      {"wav", "RIFF\0\0\0\0WAVEfmt "s, "wav", FileKind::Audio},
      {"aiff", "FORM\0\0\0\0AIFFCOMM"s, "aiff", FileKind::Audio},
      {"mp3 with a tag", "ID3\x04\0\0\0\0\0\0"s, "mp3", FileKind::Audio},
      {"mp3 frame", "\xFF\xFB\x90\x64"s, "mp3", FileKind::Audio},
      {"aac", "\xFF\xF1\x50\x80"s, "aac", FileKind::Audio},
      {"flac", "fLaC\0\0\0\x22"s, "flac", FileKind::Audio},
      {"ogg", "OggS\0\x02"s + std::string(22, '\0') + "\x01\x1E\x01vorbis"s, "ogg", FileKind::Audio},
      {"ogg theora", "OggS\0\x02"s + std::string(22, '\0') + "\x80theora"s, "ogv"},
      {"zip", "PK\3\4\x14\0"s, "zip", FileKind::Archive},
      {"empty zip", "PK\5\6"s + std::string(18, '\0'), "zip", FileKind::Archive},
      {"epub", "PK\3\4"s + std::string(26, '\0') + "mimetypeapplication/epub+zip"s, "epub", FileKind::Ebook},
      {"gz", "\x1F\x8B\x08\0"s, "gz", FileKind::Archive},
      {"7z", "7z\xBC\xAF\x27\x1C\0\x04"s, "7z", FileKind::Archive},
      {"rar 4", "Rar!\x1A\x07\x00"s, "rar", FileKind::Archive},
      {"rar 5", "Rar!\x1A\x07\x01\x00"s, "rar", FileKind::Archive},
      {"xz", "\xFD" "7zXZ\0\0"s, "xz", FileKind::Archive},
      {"bz2", "BZh91AY&SY"s, "bz2", FileKind::Archive},
      {"zst", "\x28\xB5\x2F\xFD\x04"s, "zst", FileKind::Archive},
      {"tar", std::string(257, 'a') + "ustar\0"s, "tar", FileKind::Archive},
      {"rtf", "{\\rtf1\\ansi "s, "rtf", FileKind::Document},
      {"word compound file", compound_file(word), "doc", FileKind::Document},
      {"excel compound file", compound_file(excel), "xls", FileKind::Spreadsheet},
      {"powerpoint compound file", compound_file(powerpoint), "ppt", FileKind::Presentation},
      {"compound file of another program", compound_file(std::string(16, '\0')), std::nullopt},
      {"compound file whose directory lies beyond the bytes", compound_file(excel, 16), std::nullopt},
      {"deb", "!<arch>\ndebian-binary   "s, "deb", FileKind::Installer},
      {"exe", "MZ\x90\0"s, "exe", FileKind::Installer},
      {"elf", "\x7F" "ELF\x02\x01"s, "elf"},
      {"class", "\xCA\xFE\xBA\xBE\0\0\0\x41"s, "class"},
      {"wasm", "\0asm\x01\0\0\0"s, "wasm"},
      {"sqlite", "SQLite format 3\0\x10\0"s, "sqlite"},
      {"woff", "wOFF\0\1\0\0"s, "woff", FileKind::Font},
      {"woff2", "wOF2\0\1\0\0"s, "woff2", FileKind::Font},
      {"otf", "OTTO\0\x0A"s, "otf", FileKind::Font},
      {"ttf", "\0\1\0\0\0\x0A"s, "ttf", FileKind::Font},
      {"mobi", std::string(60, 'x') + "BOOKMOBI"s, "mobi", FileKind::Ebook},
      {"a note beginning BM", "BMW service invoice, March"s, std::nullopt},
      {"a note beginning ID3", "ID3 tags explained"s, std::nullopt},
      {"plain text", "Dear Sir or Madam,\n"s, std::nullopt},
      {"utf-16 text", "\xFF\xFE" "D\0e\0a\0r\0"s, std::nullopt},
      {"cut signature", "%PD"s, std::nullopt},
      {"nothing", ""s, std::nullopt},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a failure; the row's name tells
  // which one failed.
  for (const auto& c : cases) {
    const auto sniffed = sniff_file_type(c.bytes);
    EXPECT_EQ(sniffed, c.extension) << c.name;
    // Guards the dereference: rows without an expected extension have nothing to map to a kind.
    if (sniffed) {
      EXPECT_EQ(file_kind_from_extension(*sniffed), c.kind) << c.name;
    }
  }
}

TEST(SniffFileType, LooksOnlyAtTheFirstBytes) {
  // A compound file's directory beyond the sniffing window is not read, even when given.
  std::string late = compound_file("\x20\x08\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46"s, 16);
  // The file is 512 + 8,192 + 128 = 8,832 bytes long and its root starts at 8,704, past the limit
  // of 8,192. If the limit grew beyond the file, the check below would no longer test the cut.
  ASSERT_GT(late.size(), kSniffReadLimit);
  EXPECT_EQ(sniff_file_type(late), std::nullopt);
  // A track handler past the window does not count either.
  const std::string far_track = ftyp_box("isom", {"isom"}) + std::string(kSniffReadLimit, '\0') +
                                iso_full_box("hdlr", 0, be32(0) + "vide" + std::string(12, '\0'));
  // The padding alone is as long as the window, so the handler starts beyond it whatever the size
  // of the ftyp box. With only the general brand "isom" in view, no name may be given.
  EXPECT_EQ(sniff_file_type(far_track), std::nullopt);
}

// Complete files from disk, to back up the small synthetic headers above; webp appears both as a
// photo and as a lossless image.
TEST(SniffFileType, NamesRealImages) {
  const std::pair<const char*, const char*> files[] = {
      {"retina.png", "png"},   {"photo.jpg", "jpg"},   {"photo.gif", "gif"},      {"photo.bmp", "bmp"},
      {"photo.tif", "tif"},    {"photo.webp", "webp"}, {"lossless.webp", "webp"}, {"photo.heic", "heic"},
      {"photo.avif", "avif"},
  };
  for (const auto& [file, extension] : files) {
    const std::string bytes = read_text_file(std::filesystem::path(QUORVEL_FIXTURES) / "image" / file);
    // Stops the test at a fixture that reads as empty, so that a missing file is not reported as a
    // sniffing failure.
    ASSERT_FALSE(bytes.empty()) << file;
    EXPECT_EQ(sniff_file_type(bytes), extension) << file;
  }
}

}  // namespace
}  // namespace quorvel
