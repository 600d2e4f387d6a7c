/*
 * Puts a finished result on disk under a free name, and builds the names and size texts that go
 * with it. The bytes go into a newly created temporary file, which is synced and closed before the
 * caller's optional step sees it, and only then is it renamed. A failure skips the steps after it
 * and is returned as the error.
 */
#include "imagetools/image_output.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>

#include "platform/os_error.h"
#include "util/paths/rename_to_free_name.h"
#include "util/paths/sanitize_file_name.h"
#include "util/uuid.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

Status write_all_and_sync(int fd, std::string_view bytes) {
  size_t done = 0;
  // write may take fewer bytes than offered, so each pass goes on from the count already written.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return numbered_os_error(errno);
    done += size_t(n);
  }
  while (::fsync(fd) != 0)
    if (errno != EINTR) return numbered_os_error(errno);
  return {};
}

// The bytes in a new file at `path`, flushed; a file this call created but could not fill is removed.
Status write_new_file(const fs::path& path, std::string_view bytes) {
  // O_EXCL makes the open fail if anything already has this name, so the unlink below can only hit
  // a file created here.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return numbered_os_error(errno, Place::target);
  Status written = write_all_and_sync(fd, bytes);
  // A failed close counts as a failed write, but does not hide an earlier error.
  if (::close(fd) != 0 && written) written = numbered_os_error(errno);
  if (!written) ::unlink(path.c_str());
  return written;
}

}  // namespace

fs::path temporary_output_path(const fs::path& folder) { return folder / (".quorvel-" + new_uuid_v4() + ".part"); }

Result<fs::path> write_to_free_name(const fs::path& folder, const std::string& name, std::string_view bytes,
                                    const OutputSteps& steps) {
  const fs::path temporary = steps.temporary.empty() ? temporary_output_path(folder) : steps.temporary;
  if (auto written = write_new_file(temporary, bytes); !written) return written.error();
  // Without a step to run, an empty Status counts as success.
  const Status noted = steps.written ? steps.written(temporary) : Status{};
  Result<fs::path> named = noted ? rename_to_free_name(temporary, folder / sanitize_file_name(name), steps.before_create)
                                 : Result<fs::path>(noted.error());
  if (!named) ::unlink(temporary.c_str());  // our own file, never someone else's
  return named;
}

std::string size_label(uint64_t bytes) {
  // Any remainder adds one: 1 byte gives 0 + 1 = 1 KB, and 999,999 bytes give 999 + 1 = 1000 KB.
  if (bytes < 1'000'000) return fmt::format("{} KB", bytes / 1000 + (bytes % 1000 ? 1 : 0));
  return fmt::format("{:.1f} MB", double(bytes) / 1'000'000.0);
}

std::string output_stem(const std::string& source) {
  // A leading dot does not start an extension, so "/p/.png" has the stem ".png", while "/p/" has
  // none.
  const std::string stem = fs::path(source).stem().string();
  return stem.empty() ? "image" : stem;
}

std::string alongside_name(const std::string& source, ImageFormat target, bool resized, bool converting, uint32_t width,
                           uint32_t height) {
  const std::string stem = output_stem(source), ext = output_extension(target);
  // Resizing is tested first, so a result both resized and converted carries its size in the name.
  if (resized) return fmt::format("{} ({}×{}).{}", stem, width, height, ext);
  if (converting) return fmt::format("{}.{}", stem, ext);
  return fmt::format("{} (optimized).{}", stem, ext);
}

}  // namespace quorvel
