/*
 * Holds three words for each file kind in one table and reads them by enum value. Only the stored
 * word can be turned back into a kind; several kinds share the folder word "Docs", so that one
 * could not be reversed.
 */
#include "understand/kinds/file_kind.h"

#include <array>

#include <nlohmann/json.hpp>

namespace quorvel {
namespace {

struct KindWords {
  std::string_view stored;
  std::string_view display;
  std::string_view folder;
};

// Indexed by FileKind.
constexpr std::array<KindWords, 16> kKindWords = {{
    {"pdf", "PDF", "Docs"},
    {"document", "Document", "Docs"},
    {"spreadsheet", "Spreadsheet", "Sheets"},
    {"presentation", "Presentation", "Presentations"},
    {"image", "Image", "Images"},
    {"video", "Video", "Videos"},
    {"audio", "Audio", "Docs"},
    {"archive", "Archive", "Docs"},
    {"installer", "Installer", "Docs"},
    {"code", "Code", "Docs"},
    {"design", "Design file", "Design"},
    {"font", "Font", "Docs"},
    {"ebook", "Ebook", "Docs"},
    {"certificate", "Certificate", "Docs"},
    {"folder", "Folder", "Docs"},
    {"other", "File", "Docs"},
}};

// There is no range check: the value must be 0 to 15, so a number from outside should not be cast
// straight to FileKind.
const KindWords& words_of(FileKind kind) { return kKindWords[static_cast<size_t>(kind)]; }

}  // namespace

std::string_view file_kind_word(FileKind kind) { return words_of(kind).stored; }

FileKind parse_file_kind(std::string_view word) {
  for (size_t i = 0; i < kKindWords.size(); ++i) {
    // The row index is the enum value: "image" matches row 4, which is Image.
    if (kKindWords[i].stored == word) return static_cast<FileKind>(i);
  }
  return FileKind::Other;
}

std::string_view file_kind_label(FileKind kind) { return words_of(kind).display; }

std::string_view file_kind_folder_name(FileKind kind) { return words_of(kind).folder; }

void write_file_kind_field(nlohmann::ordered_json& object, std::string_view key, FileKind kind) {
  // Assigning through operator[] replaces the value if the key already exists.
  object[std::string(key)] = std::string(file_kind_word(kind));
}

}  // namespace quorvel
