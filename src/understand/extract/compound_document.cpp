/*
 * Reads the first eight bytes of a file and matches them against the RTF, zip and compound
 * signatures in turn; whatever matches none is decoded as text or markup. A compound file is then
 * loaded whole and opened, and only there does the extension choose the streams and the record
 * reader. Word, Excel and PowerPoint share one path through `read_main_stream`, which keeps the
 * stream's bytes at hand for the binary scan, while Outlook messages go straight to their own
 * reader.
 */
#include "understand/extract/compound_document.h"

#include <functional>

#include "understand/extract/binary_text_scan.h"
#include "understand/extract/extract.h"
#include "understand/extract/markup.h"
#include "understand/extract/outlook_message.h"
#include "understand/extract/powerpoint.h"
#include "understand/extract/rtf.h"
#include "understand/extract/text_runs.h"
#include "understand/extract/word_document.h"
#include "understand/extract/workbook.h"
#include "understand/extract/zip_document.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

constexpr uint64_t kStreamReadLimit = 33'554'432;
constexpr std::string_view kCompoundSignature = "\xD0\xCF\x11\xE0";
constexpr std::string_view kZipSignature = "PK\x03\x04";

using StructuredReader = std::function<std::optional<std::string>(std::string_view main_stream)>;

// The main stream's text through its record reader, or the binary scan when that finds no
// letter or digit; nothing when the main stream is missing.
std::optional<std::string> read_main_stream(const CompoundFile& file, std::initializer_list<std::string_view> names,
                                            const StructuredReader& reader) {
  const auto stream = read_stream(file, names, kStreamReadLimit);
  if (!stream) return std::nullopt;
  auto text = reader(*stream);
  if (text && has_letter_or_digit(*text)) return text;
  return scan_binary_text(*stream);
}

std::optional<std::string> word_text(const CompoundFile& file) {
  return read_main_stream(file, {"WordDocument"}, [&](std::string_view word) -> std::optional<std::string> {
    // Which table stream belongs to the document is written in the main stream, so that one has to
    // be read first. A missing table ends only this lambda: `read_main_stream` still scans the
    // main stream for text.
    const auto table = read_stream(file, {word_table_stream_name(word)}, kStreamReadLimit);
    if (!table) return std::nullopt;
    return word_piece_text(word, *table);
  });
}

// Word can save other formats under ".doc": text that begins with "<" is markup.
std::optional<std::string> text_file_text(const std::filesystem::path& path) {
  const auto bytes = read_file_prefix(path, kMarkupReadLimit);
  if (!bytes) return std::nullopt;
  std::string text = decode_text_bytes(*bytes);
  // Trimming serves the test alone, so that "  \n<html>" counts as markup; the untrimmed text is
  // what gets stripped or returned.
  if (trim_white_space(text).starts_with('<')) return strip_markup(text);
  return text;
}

}  // namespace

std::optional<std::string> compound_file_text(const CompoundFile& file, std::string_view extension) {
  if (extension == "msg") return outlook_message_text(file);
  if (extension == "doc" || extension == "dot") return word_text(file);
  if (extension == "xls" || extension == "xlt") {
    return read_main_stream(file, {"Workbook", "Book"}, [](std::string_view s) { return workbook_text(s); });
  }
  return read_main_stream(file, {"PowerPoint Document"}, [](std::string_view s) { return powerpoint_text(s); });
}

std::optional<std::string> compound_document_text(const std::filesystem::path& path, std::string_view extension) {
  const auto head = read_file_prefix(path, 8);
  if (!head) return std::nullopt;
  if (head->size() >= 5 && head->starts_with("{\\rtf")) return rtf_file_text(read_file_prefix(path, kRtfAndMailReadLimit));
  // The zip reader expects the newer extension, so "doc" is passed on as "docx" and "ppt" as
  // "pptx".
  if (head->size() >= 4 && head->starts_with(kZipSignature)) return zip_document_text(path, std::string(extension) + "x");
  if (head->size() >= 4 && head->starts_with(kCompoundSignature)) {
    // One byte more than the limit is asked for, so that a file that is too large shows itself by
    // returning 41,943,041 bytes instead of passing as a complete one.
    auto bytes = read_file_prefix(path, kLargestContainerFile + 1);
    if (!bytes || bytes->size() > kLargestContainerFile) return std::nullopt;
    const auto file = open_compound_file(std::move(*bytes));
    if (!file) return std::nullopt;
    return compound_file_text(*file, extension);
  }
  // A damaged compound file does not get here: its signature has already led to the branch above,
  // which gives nothing rather than decoding binary data as text.
  return text_file_text(path);
}

}  // namespace quorvel
