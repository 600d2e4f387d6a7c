// Reading a PDF's own text with the PDF library, for the --pdf-text-server form of quorvel-ocr
// (the program never runs the library in its own process). Pure functions of their input.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel_ocr {

// The text of every page in page order, as UTF-8, each page followed by "\n", stopping once `cap`
// bytes are reached and cut at the cap without splitting a character; none when the PDF cannot be
// read or parsed, or stays locked with the empty password. The library's messages are silenced.
std::optional<std::string> read_pdf_text(std::string_view pdf, std::size_t cap);

// While one of these lives, the library keeps its global state (tables, font set-up) from one PDF
// to the next instead of building and dropping it around every document: the library holds that
// state for as long as any document is open, so this keeps a tiny document open.
class LibraryStateKeeper {
 public:
  LibraryStateKeeper();
  ~LibraryStateKeeper();
  LibraryStateKeeper(const LibraryStateKeeper&) = delete;
  LibraryStateKeeper& operator=(const LibraryStateKeeper&) = delete;

 private:
  struct Held;
  std::unique_ptr<Held> held_;
};

// The whole content of the regular file at `path`; none when it is missing, not a regular file or
// unreadable.
std::optional<std::string> read_regular_file(const char* path);

}  // namespace quorvel_ocr
