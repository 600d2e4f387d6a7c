// Refiners of the file-type sniffer for containers whose magic number alone does not say what
// they hold: each looks further into the first bytes and names an extension, or nothing. Used by
// the signature table only. Pure.
#pragma once

#include <optional>
#include <string_view>

namespace quorvel {

// An ISO base media file ("ftyp" box): heic, heif, avif, m4a, m4v, mov or mp4, by its brands;
// files of the general mp4 brands are named by the tracks visible in the bytes (video: mp4,
// sound only: m4a) and not at all when no track is visible.
std::optional<std::string_view> iso_media_extension(std::string_view bytes);

// A Matroska file: webm when its doc type says so, else mkv.
std::optional<std::string_view> matroska_extension(std::string_view bytes);

// A compound (OLE) file: doc, xls, ppt or msi from the class id of its root entry, when the
// directory lies within the bytes and the id is one of those; otherwise nothing.
std::optional<std::string_view> compound_file_extension(std::string_view bytes);

}  // namespace quorvel
