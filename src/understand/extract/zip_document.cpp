/*
 * Turns a zip-based document into plain text by choosing the entries that matter, ordering them
 * and stripping the markup from their joined bytes. zip_part_rank maps an extension and entry name
 * to a group and number, or to nothing for an entry to ignore. zip_document_text sorts by that
 * rank, reads the parts under several limits and passes a single buffer to strip_markup.
 */
#include "understand/extract/zip_document.h"

#include <algorithm>
#include <charconv>
#include <tuple>
#include <vector>

#include "understand/extract/markup.h"
#include "util/text/ascii_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

constexpr size_t kMostParts = 20;
constexpr uint64_t kPartReadLimit = 262'144;
// Reading stops once the parts read hold more than this many bytes.
constexpr size_t kPartsTextLimit = 1'048'575;

// The decimal digits that end the name once ".xml" is removed; 0 without them or on overflow.
uint32_t part_number(std::string_view name) {
  if (name.ends_with(".xml")) name.remove_suffix(4);
  size_t start = name.size();
  while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') --start;
  uint32_t number = 0;
  // "word/header12.xml" gives 12. Without digits the range is empty and from_chars reports an
  // error, as it does for a number above 4,294,967,295.
  const auto [end, error] = std::from_chars(name.data() + start, name.data() + name.size(), number);
  if (error != std::errc() || end != name.data() + name.size()) return 0;
  return number;
}

bool is_between(std::string_view name, std::string_view prefix, std::string_view suffix) {
  return name.size() >= prefix.size() + suffix.size() && name.starts_with(prefix) && name.ends_with(suffix);
}

bool is_one_of(std::string_view extension, std::initializer_list<std::string_view> list) {
  return std::find(list.begin(), list.end(), extension) != list.end();
}

std::optional<ZipPartRank> word_rank(std::string_view name) {
  // The groups put headers before the body and footers after it, whatever their order in the
  // archive.
  if (is_between(name, "word/header", ".xml")) return ZipPartRank{0, part_number(name)};
  if (name == "word/document.xml") return ZipPartRank{1, 0};
  if (is_between(name, "word/footer", ".xml")) return ZipPartRank{2, part_number(name)};
  return std::nullopt;
}

std::optional<ZipPartRank> epub_rank(std::string_view name) {
  const std::string lower = ascii_lower(name);
  const bool chapter = lower.ends_with(".xhtml") || lower.ends_with(".html") || lower.ends_with(".htm");
  // The search covers the whole lower-cased path, directories included.
  if (!chapter || lower.find("toc") != std::string::npos || lower.find("nav") != std::string::npos) return std::nullopt;
  // Chapters share one rank, so the sort falls back to their names.
  return ZipPartRank{0, 0};
}

// The parts' bytes as UTF-8: invalid bytes add nothing, except that a character cut by the
// read limit is dropped and the text before it kept.
std::string_view utf8_part_text(std::string_view bytes) {
  const utf8::Check check = utf8::check(bytes);
  if (check.kind == utf8::Check::Kind::Valid) return bytes;
  // Only a read that filled the limit can have cut a character itself; a shorter part ending
  // mid-character counts as invalid and adds nothing.
  if (check.kind == utf8::Check::Kind::CutAtEnd && bytes.size() == kPartReadLimit) return bytes.substr(0, check.valid_up_to);
  return {};
}

}  // namespace

// Extensions are compared exactly, so they must come in lower case and without the dot.
std::optional<ZipPartRank> zip_part_rank(std::string_view extension, std::string_view entry) {
  if (is_one_of(extension, {"docx", "docm", "dotx"})) return word_rank(entry);
  if (is_one_of(extension, {"pptx", "pptm", "ppsx"})) {
    // Numeric ranks put slide2 before slide10, which sorting by name would reverse.
    if (is_between(entry, "ppt/slides/slide", ".xml")) return ZipPartRank{0, part_number(entry)};
    return std::nullopt;
  }
  if (is_one_of(extension, {"xlsx", "xlsm"})) {
    if (entry == "xl/workbook.xml") return ZipPartRank{0, 0};
    if (entry == "xl/sharedStrings.xml") return ZipPartRank{1, 0};
    return std::nullopt;
  }
  if (extension == "epub") return epub_rank(entry);
  // An extension matched by none of the lists above ends up here, with styles.xml placed before
  // content.xml.
  if (entry == "styles.xml") return ZipPartRank{0, 0};
  if (entry == "content.xml") return ZipPartRank{1, 0};
  return std::nullopt;
}

std::optional<std::string> zip_document_text(const ZipArchive& archive, std::string_view extension) {
  std::vector<std::tuple<uint8_t, uint32_t, std::string>> parts;
  for (auto& name : archive.names()) {
    if (const auto rank = zip_part_rank(extension, name)) parts.emplace_back(rank->group, rank->number, std::move(name));
  }
  std::sort(parts.begin(), parts.end());
  // Cutting after the sort means the parts given up are those ranked last.
  if (parts.size() > kMostParts) parts.resize(kMostParts);

  std::string buffer;
  for (const auto& [group, number, name] : parts) {
    if (const auto bytes = archive.read(name, kPartReadLimit)) buffer += utf8_part_text(*bytes);
    // Four parts of 262,144 bytes and three blanks make 1,048,579, over the limit, so a fifth is
    // not read.
    const bool full = buffer.size() > kPartsTextLimit;
    // The blank keeps the last word of one part from running into the first of the next.
    buffer += ' ';
    if (full) break;
  }
  return strip_markup(buffer);
}

std::optional<std::string> zip_document_text(const std::filesystem::path& path, std::string_view extension) {
  const auto archive = ZipArchive::open(path);
  if (!archive) return std::nullopt;
  return zip_document_text(*archive, extension);
}

}  // namespace quorvel
