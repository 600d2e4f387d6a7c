// The file-type sniffer's signature table, one signature a line, most specific first.

#include <array>

#include "understand/sniff/container_types.h"
#include "understand/sniff/file_signature.h"

namespace quorvel {
namespace {

using namespace std::string_view_literals;

// Weak magic numbers (BM, ID3, an MPEG frame sync) carry extra tests on bytes that plain text
// never has, so a note beginning "BM" is not taken for a bitmap.
constexpr std::array kFileSignatures = {
    FileSignature{"pdf", {{0, "%PDF-"sv}}},
    FileSignature{"png", {{0, "\x89PNG\r\n\x1a\n"sv}}},
    FileSignature{"jpg", {{0, "\xFF\xD8\xFF"sv}}},
    FileSignature{"gif", {{0, "GIF87a"sv}}},
    FileSignature{"gif", {{0, "GIF89a"sv}}},
    FileSignature{"webp", {{0, "RIFF"sv}, {8, "WEBP"sv}}},
    FileSignature{"wav", {{0, "RIFF"sv}, {8, "WAVE"sv}}},
    FileSignature{"avi", {{0, "RIFF"sv}, {8, "AVI "sv}}},
    FileSignature{"aiff", {{0, "FORM"sv}, {8, "AIFF"sv}}},
    FileSignature{"aiff", {{0, "FORM"sv}, {8, "AIFC"sv}}},
    FileSignature{"tif", {{0, "II*\0"sv}}},
    FileSignature{"tif", {{0, "MM\0*"sv}}},
    FileSignature{"bmp", {{0, "BM"sv}, {6, "\0\0\0\0"sv}, {15, "\0\0\0"sv}}},
    FileSignature{"ico", {{0, "\0\0\1\0"sv}, {9, "\0"sv}}},
    FileSignature{"psd", {{0, "8BPS"sv}}},
    FileSignature{"", {{4, "ftyp"sv}}, iso_media_extension},
    FileSignature{"", {{0, "\x1A\x45\xDF\xA3"sv}}, matroska_extension},
    FileSignature{"flv", {{0, "FLV\x01"sv}, {4, "\x01"sv, "\x01"sv}}},
    FileSignature{"ogv", {{0, "OggS"sv}, {28, "\x80theora"sv}}},
    FileSignature{"ogg", {{0, "OggS"sv}}},
    FileSignature{"flac", {{0, "fLaC"sv}}},
    FileSignature{"mp3", {{0, "ID3"sv}, {3, "\0\0"sv, "\xF8\xFF"sv}}},
    FileSignature{"mp3", {{0, "\xFF\xE2"sv, "\xFF\xE6"sv}}},
    FileSignature{"aac", {{0, "\xFF\xF0"sv, "\xFF\xF6"sv}}},
    FileSignature{"epub", {{0, "PK\3\4"sv}, {30, "mimetypeapplication/epub+zip"sv}}},
    FileSignature{"zip", {{0, "PK\3\4"sv}}},
    FileSignature{"zip", {{0, "PK\5\6"sv}}},
    FileSignature{"zip", {{0, "PK\7\x08"sv}}},
    FileSignature{"gz", {{0, "\x1F\x8B\x08"sv}}},
    FileSignature{"7z", {{0, "7z\xBC\xAF\x27\x1C"sv}}},
    FileSignature{"rar", {{0, "Rar!\x1A\x07\x00"sv}}},
    FileSignature{"rar", {{0, "Rar!\x1A\x07\x01\x00"sv}}},
    FileSignature{"xz", {{0, "\xFD" "7zXZ\0"sv}}},
    FileSignature{"bz2", {{0, "BZh"sv}, {3, "0"sv, "\xF0"sv}}},
    FileSignature{"zst", {{0, "\x28\xB5\x2F\xFD"sv}}},
    FileSignature{"tar", {{257, "ustar"sv}}},
    FileSignature{"rtf", {{0, "{\\rtf"sv}}},
    FileSignature{"", {{0, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"sv}}, compound_file_extension},
    FileSignature{"deb", {{0, "!<arch>\ndebian-binary"sv}}},
    FileSignature{"rpm", {{0, "\xED\xAB\xEE\xDB"sv}}},
    FileSignature{"exe", {{0, "MZ"sv}}},
    FileSignature{"elf", {{0, "\x7F" "ELF"sv}}},
    FileSignature{"class", {{0, "\xCA\xFE\xBA\xBE"sv}}},  // Mach-O universal binaries too; neither has a kind
    FileSignature{"wasm", {{0, "\0asm"sv}}},
    FileSignature{"sqlite", {{0, "SQLite format 3\0"sv}}},
    FileSignature{"woff", {{0, "wOFF"sv}}},
    FileSignature{"woff2", {{0, "wOF2"sv}}},
    FileSignature{"otf", {{0, "OTTO"sv}}},
    FileSignature{"ttf", {{0, "\0\1\0\0\0"sv}}},
    FileSignature{"ttf", {{0, "true"sv}, {4, "\0"sv}}},
    FileSignature{"mobi", {{60, "BOOKMOBI"sv}}},
};

}  // namespace

// The span views a constexpr array with static storage, so it stays valid for the whole run, and
// its length follows the number of rows. Row order matters because the first match wins: epub must
// stay above the general PK\3\4 zip row and ogv above ogg, or they would never be reached. Rows
// with a refiner leave the extension empty, since the refiner names it. Patterns need the sv
// suffix: it keeps zero bytes, so "II*\0"sv has four bytes where a plain literal would end at the
// zero. Literals such as "\xFD" "7zXZ\0" are split because the 7 would otherwise join the hex
// escape.
std::span<const FileSignature> file_signatures() { return kFileSignatures; }

}  // namespace quorvel
