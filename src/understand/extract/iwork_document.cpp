/*
 * Turns an iWork zip archive into plain text in three layers: choose and order the archive files,
 * walk the chunks of each and unpack their Snappy blocks, then keep the stretches of unpacked
 * bytes that read like words. The layers append to one string, whose length is also the budget
 * that stops the work. When that string ends up with too few letters and digits, it is dropped and
 * the preview PDF is read instead.
 */
#include "understand/extract/iwork_document.h"

#include <snappy.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "understand/extract/finish_text.h"
#include "understand/extract/pdf_text.h"
#include "understand/extract/text_runs.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

constexpr size_t kMostEntries = 30;
constexpr uint64_t kEntryReadLimit = 16'777'216;
constexpr size_t kCollectedTextLimit = 65'536;
// A block claiming more than this is not unpacked; real documents use blocks of 64 KiB.
constexpr uint64_t kLargestBlock = 16'777'216;

// "Index/Document.iwa" first, then the data lists, then the rest; each group by name.
int entry_group(std::string_view name) {
  if (name == "Index/Document.iwa") return 0;
  if (name.find("DataList") != std::string_view::npos) return 1;
  return 2;
}

std::vector<std::string> archive_file_names(const ZipArchive& archive) {
  std::vector<std::string> names;
  for (auto& name : archive.names()) {
    if (name.size() > 5 && name.starts_with("Index/") && name.ends_with(".iwa")) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    // The order decides what survives the entry and text limits: files sorted late are the ones
    // left unread.
    return std::pair(entry_group(a), std::string_view(a)) < std::pair(entry_group(b), std::string_view(b));
  });
  return names;
}

// The uncompressed length a Snappy block declares in its leading varint (1 to 5 bytes, at most
// 32 bits); nothing when the varint is broken.
std::optional<uint64_t> snappy_declared_length(std::string_view block) {
  uint64_t value = 0;
  for (size_t i = 0; i < 5 && i < block.size(); ++i) {
    const auto byte = static_cast<unsigned char>(block[i]);
    // Seven bits per byte, lowest group first: bytes 0x80 0x04 give 0 + (4 << 7) = 512.
    value |= static_cast<uint64_t>(byte & 0x7F) << (7 * i);
    if (!(byte & 0x80)) {
      if (value > 0xFFFF'FFFFu) return std::nullopt;
      return value;
    }
  }
  return std::nullopt;
}

std::optional<std::string> unpack_snappy_block(std::string_view block) {
  const auto length = snappy_declared_length(block);
  // The declared length comes from the file, so it is checked before it sets the size of the
  // buffer below.
  if (!length || *length > kLargestBlock) return std::nullopt;
  if (!snappy::IsValidCompressedBuffer(block.data(), block.size())) return std::nullopt;
  std::string out(static_cast<size_t>(*length), '\0');
  if (!snappy::RawUncompress(block.data(), block.size(), out.data())) return std::nullopt;
  return out;
}

bool is_readable(char32_t c) {
  if (c == '\t' || c == '\n') return true;
  return c >= 0x20 && !(c >= 0x7F && c <= 0x9F) && c != 0xFFFD;
}

void append_text_runs(std::string_view block, std::string& text) {
  // Bytes that are not valid UTF-8 become U+FFFD here, which is_readable refuses, so they end a
  // run just as control characters do.
  const std::string decoded = utf8::lossy(block);
  const std::string_view view = decoded;
  size_t run_start = 0;
  // The loop also runs once at the end of the view, where nothing is readable, so that a run
  // reaching the last byte is still closed and judged.
  for (size_t pos = 0; pos <= view.size();) {
    const size_t at = pos;
    const bool readable = pos < view.size() && is_readable(utf8::decode_next(view, pos));
    if (readable) continue;
    const std::string_view run = trim_white_space(view.substr(run_start, at - run_start));
    if (reads_like_words(run, 2, 3)) {
      text += run;
      text += '\n';
    }
    if (at == view.size()) break;
    run_start = pos;
  }
}

}  // namespace

void append_iwa_text_runs(std::string_view iwa, std::string& text, size_t text_limit) {
  size_t pos = 0;
  // The subtraction cannot wrap, because pos never moves past the end. The budget is tested
  // between chunks, so the last block unpacked may carry the text beyond text_limit.
  while (iwa.size() - pos >= 4 && text.size() <= text_limit) {
    const auto type = static_cast<unsigned char>(iwa[pos]);
    // Three length bytes, lowest first: 0x2C 0x01 0x00 is 44 + 256 = 300.
    const size_t length = static_cast<unsigned char>(iwa[pos + 1]) | (static_cast<unsigned char>(iwa[pos + 2]) << 8) |
                          (static_cast<size_t>(static_cast<unsigned char>(iwa[pos + 3])) << 16);
    pos += 4;
    if (length > iwa.size() - pos) return;
    const std::string_view payload = iwa.substr(pos, length);
    pos += length;
    if (type != 0 || payload.empty()) continue;
    if (const auto block = unpack_snappy_block(payload)) append_text_runs(*block, text);
  }
}

std::optional<std::string> iwork_document_text(const ZipArchive& archive) {
  std::string text;
  const auto names = archive_file_names(archive);
  for (size_t i = 0; i < names.size() && i < kMostEntries && text.size() <= kCollectedTextLimit; ++i) {
    if (const auto iwa = archive.read(names[i], kEntryReadLimit)) append_iwa_text_runs(*iwa, text, kCollectedTextLimit);
  }
  if (has_meaningful_text(text)) return text;
  // The preview PDF may still show the document's text (read in process, never recognised).
  const auto preview = archive.read("QuickLook/Preview.pdf", kLargestPdfReadInProcess + 1);
  // The read above allows one byte past the limit, so a preview of exactly the limit is kept and
  // one that fills the extra byte is refused.
  if (!preview || preview->size() > kLargestPdfReadInProcess) return std::nullopt;
  return pdf_text_in_process(PdfSource::bytes(*preview));
}

std::optional<std::string> iwork_document_text(const std::filesystem::path& path) {
  const auto archive = ZipArchive::open(path);
  if (!archive) return std::nullopt;
  return iwork_document_text(*archive);
}

}  // namespace quorvel
