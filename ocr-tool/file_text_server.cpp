#include "file_text_server.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>

#include "pdf_reader.h"
#include "file_text_framing.h"
#include "platform/unique_fd.h"
#include "recognize.h"
#include "util/utf8.h"

namespace quorvel_ocr {
namespace {

enum class Got { All, Nothing, Part };

// Reads exactly `size` bytes into `data`: Nothing when the input ended before the first one.
Got read_exact(int fd, char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = read(fd, data + done, size - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n == 0 || errno != EINTR) {
      return done == 0 && n == 0 ? Got::Nothing : Got::Part;
    }
  }
  return Got::All;
}

// Reads a payload of `length` bytes a step at a time: a length that no bytes follow costs no more
// memory than the bytes that came.
bool read_payload(int fd, uint64_t length, std::string& payload) {
  constexpr uint64_t kStep = 1 << 20;
  while (payload.size() < length) {
    const std::size_t at = payload.size();
    payload.resize(at + std::min(kStep, length - at));
    if (read_exact(fd, payload.data() + at, payload.size() - at) != Got::All) return false;
  }
  return true;
}

std::optional<uint64_t> read_number(int fd) {
  char bytes[kNumberBytes];
  if (read_exact(fd, bytes, sizeof bytes) != Got::All) return std::nullopt;
  return number_at(std::string_view(bytes, sizeof bytes));
}

std::string answer(const std::optional<std::string>& text) {
  std::string out(1, text ? kTextAnswer : kNoTextAnswer);
  append_number(out, text ? text->size() : 0);
  if (text) out += *text;
  return out;
}

// The recognised lines of the image at `path`, cut at `cap`; none when there are none.
std::optional<std::string> image_text(const char* path, uint64_t cap) {
  std::string text = join_lines(recognize_image_file(path));
  text.resize(quorvel::utf8::cut_at_boundary(text, cap).size());
  if (text.empty()) return std::nullopt;
  return text;
}

// The text for one request whose kind byte is read; none as the answer for an unreadable PDF, and
// false in `ok` when the request is malformed or cut short.
std::optional<std::string> serve_one(int in, char kind, bool& ok) {
  ok = false;
  const auto length = read_number(in);
  if ((kind != kFileRequest && kind != kBytesRequest && kind != kImageRequest) || !length || *length > INT_MAX) {
    return std::nullopt;
  }
  std::string payload;
  if (!read_payload(in, *length, payload)) return std::nullopt;
  const auto cap = read_number(in);
  if (!cap) return std::nullopt;
  ok = true;
  try {
    if (kind == kBytesRequest) return read_pdf_text(payload, *cap);
    if (payload.find('\0') != std::string::npos) return std::nullopt;
    if (kind == kImageRequest) return image_text(payload.c_str(), *cap);
    const auto file = read_regular_file(payload.c_str());
    return file ? read_pdf_text(*file, *cap) : std::nullopt;
  } catch (const std::exception&) {  // memory ran out on this PDF; the next one may do
    return std::nullopt;
  }
}

}  // namespace

int serve_file_text(int in, int out) {
  const LibraryStateKeeper library_state;
  for (;;) {
    char kind;
    const Got got = read_exact(in, &kind, 1);
    if (got == Got::Nothing) return 0;
    if (got != Got::All) return 1;
    bool ok = false;
    const auto text = serve_one(in, kind, ok);
    if (!ok || !quorvel::write_all(out, answer(text))) return 1;
  }
}

}  // namespace quorvel_ocr
