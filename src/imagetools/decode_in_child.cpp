/*
 * Runs a picture's decoder in a forked child and brings the raster or the error back as one byte
 * message. The child decodes and writes the answer to the descriptor it is given; the parent
 * collects that output, checks how the child ended and only then rebuilds the raster. The writing
 * and reading functions share one layout and must change together.
 */
#include "imagetools/decode_in_child.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/bounded_child.h"

namespace quorvel {
namespace {

// The answer: 'P', width and height (4 bytes each), channels and sample (1 byte each), then the
// pixel data; or 'E' and the error's message.
constexpr size_t kHeaderBytes = 11;

bool write_all(int fd, const void* data, size_t size) {
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, at, size);
    // A signal interrupted the call before anything was written, so it is simply repeated; a
    // partial write continues from where it stopped.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += n;
    size -= size_t(n);
  }
  return true;
}

bool send_answer(int out, const Result<Raster>& decoded) {
  if (!decoded) {
    const std::string answer = "E" + decoded.error().message;
    return write_all(out, answer.data(), answer.size());
  }
  char header[kHeaderBytes] = {'P'};
  // Host byte order is enough, as both ends are the same program.
  std::memcpy(header + 1, &decoded->width, 4);
  std::memcpy(header + 5, &decoded->height, 4);
  header[9] = static_cast<char>(decoded->channels);
  header[10] = static_cast<char>(decoded->sample);
  return write_all(out, header, sizeof header) && write_all(out, decoded->data.data(), decoded->data.size());
}

Result<Raster> read_answer(const std::string& answer) {
  if (answer.starts_with('E')) return fail(answer.substr(1));
  if (answer.size() < kHeaderBytes || answer[0] != 'P') return fail("the decoder stopped");
  Raster image;
  std::memcpy(&image.width, answer.data() + 1, 4);
  std::memcpy(&image.height, answer.data() + 5, 4);
  image.channels = answer[9];
  image.sample = static_cast<Sample>(answer[10]);
  // The pixel data must match the stated size exactly, so a partly written picture is refused.
  if (answer.size() - kHeaderBytes != image.row_bytes() * image.height) return fail("the decoder stopped");
  image.data.assign(answer.begin() + kHeaderBytes, answer.end());
  return image;
}

}  // namespace

Result<Raster> decode_in_child(const std::function<Result<Raster>()>& decode, uint64_t memory) {
  const size_t largest_answer = kMaxImagePixels * 16 + kHeaderBytes;
  const ChildResult run = run_forked(
      [&](int out) { return send_answer(out, decode()) ? 0 : 1; }, kDecodingLimit, largest_answer, memory);
  // Tested before the general check, which would otherwise hide this reason.
  if (run.exited_with(kOutOfMemoryExit)) return fail("it needs more memory than one picture may take");
  if (!run.exited_with(0) || run.truncated) return fail("the decoder stopped");
  return read_answer(run.output);
}

}  // namespace quorvel
