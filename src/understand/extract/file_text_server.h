// One running file text server (quorvel-ocr --pdf-text-server), started when first needed and asked
// for the text of one PDF after another, or of one image after another, so the PDF library never
// runs in this process and it and the recognition engine are loaded once for many files. A server that fails in any way is killed and reaped, and the next
// reading starts a fresh one; none outlives the object. Used by one thread at a time (the one
// owning it, see file_text_server_scope.h); no lock.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/unique_fd.h"
#include "understand/extract/pdf_text.h"

namespace quorvel {

class FileTextServer {
 public:
  // Where the server program is; none when it cannot be had (then every reading is none).
  using Program = std::function<std::optional<std::filesystem::path>()>;

  // One request's bytes, made by the members below.
  struct Request;

  explicit FileTextServer(Program program);
  // Closes the server's input and gives it a moment to exit, then kills it; reaps it either way.
  ~FileTextServer();
  FileTextServer(const FileTextServer&) = delete;
  FileTextServer& operator=(const FileTextServer&) = delete;

  // The text of `source`, at most `cap` bytes; none when the PDF has none or the server did not
  // answer in full and in form within `wait` of the request (or the program is quitting).
  std::optional<std::string> read(const PdfSource& source, std::chrono::milliseconds wait, std::size_t cap);

  // The recognised text of the image file `image`, at most `cap` bytes; none as for read.
  std::optional<std::string> recognise_image(const std::filesystem::path& image, std::chrono::milliseconds wait,
                                             std::size_t cap);

  // The server program this object starts; none when it cannot be had.
  std::optional<std::filesystem::path> program() const;

  // How many servers this object has started.
  int starts() const { return starts_; }

 private:
  std::optional<std::string> ask(const Request& request, std::chrono::milliseconds wait, std::size_t cap);
  bool start();
  void kill_server();

  Program program_;
  pid_t pid_ = -1;
  UniqueFd socket_;
  int starts_ = 0;
};

}  // namespace quorvel
