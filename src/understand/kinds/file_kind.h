// FileKind: what sort of file a path is, judged from its extension (and corrected by its content
// during inspection), with the words it is stored, shown and filed under. Used everywhere a file
// is described; pure and thread-safe.
#pragma once

#include <cstdint>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace quorvel {

// Order and values are fixed: they are part of the stored vocabulary.
enum class FileKind : uint8_t {
  Pdf = 0,
  Document = 1,
  Spreadsheet = 2,
  Presentation = 3,
  Image = 4,
  Video = 5,
  Audio = 6,
  Archive = 7,
  Installer = 8,
  Code = 9,
  Design = 10,
  Font = 11,
  Ebook = 12,
  Certificate = 13,
  Folder = 14,  // a folder handled as one item; never derived from an extension
  Other = 15,
};

// The word stored in the database and carried in JSON ("pdf" ... "other").
std::string_view file_kind_word(FileKind kind);
// Exact, case-sensitive inverse of file_kind_word; any unknown word gives Other.
FileKind parse_file_kind(std::string_view word);
// The display word ("PDF", "Design file", "File" ...).
std::string_view file_kind_label(FileKind kind);
// The folder word used when a file has no document category of its own ("Docs", "Images" ...).
std::string_view file_kind_folder_name(FileKind kind);
// Writes `key` into the JSON object with the kind's stored word as value.
void write_file_kind_field(nlohmann::ordered_json& object, std::string_view key, FileKind kind);

// Exact, case-sensitive lookup of an extension given without its dot ("pdf"); unknown, empty or
// upper-case extensions give Other.
FileKind file_kind_from_extension(std::string_view extension);

}  // namespace quorvel
