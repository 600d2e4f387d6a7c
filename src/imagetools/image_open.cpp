/*
 * Turns a path into a decoded raster. The extension alone chooses between the converter route and
 * the ordinary one, and both read their files whole through one reader that refuses anything but a
 * regular file within the size cap. Each route then compares the pixel count stated in the header
 * with the cap before a codec or the converter runs, and decodes through decode_in_child under the
 * caller's decoding_memory. The ordinary route picks its codec by leading bytes first and by
 * extension second, and applies the EXIF orientation last; the converter route decodes a PNG and
 * applies none.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <system_error>

#include "platform/os_error.h"
#include "imagetools/decode_in_child.h"
#include "imagetools/image_codecs.h"
#include "imagetools/image_steps.h"
#include "understand/image/exif_orientation.h"
#include "understand/image/image_size.h"
#include "util/content_hash.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

enum class Coded { jpeg, png, gif, webp, bmp, tiff, ico, unknown };

// On a short or empty file, substr(0, n) gives what is there and the comparison just fails. The
// WebP test looks at offset 8, where substr throws if the view is shorter than that, so it checks
// the size first.
Coded coded_by_magic(std::string_view b) {
  if (b.substr(0, 3) == "\xFF\xD8\xFF") return Coded::jpeg;
  if (b.substr(0, 8) == "\x89PNG\r\n\x1A\n") return Coded::png;
  if (b.substr(0, 4) == "GIF8") return Coded::gif;
  if (b.size() >= 12 && b.substr(0, 4) == "RIFF" && b.substr(8, 4) == "WEBP") return Coded::webp;
  if (b.substr(0, 2) == "BM") return Coded::bmp;
  // The lengths are spelled out because these signatures contain zero bytes. A plain literal would
  // end at the first one, leaving three characters that can't equal four bytes.
  if (b.substr(0, 4) == std::string_view("II*\0", 4) || b.substr(0, 4) == std::string_view("MM\0*", 4)) return Coded::tiff;
  if (b.substr(0, 4) == std::string_view("\0\0\1\0", 4)) return Coded::ico;
  return Coded::unknown;
}

Coded coded_by_extension(const std::string& path) {
  // An extension with no known format is folded into keep, so both end as unknown.
  switch (source_kind_of(path).value_or(ImageFormat::keep)) {
    case ImageFormat::jpeg: return Coded::jpeg;
    case ImageFormat::png: return Coded::png;
    case ImageFormat::gif: return Coded::gif;
    case ImageFormat::webp: return Coded::webp;
    case ImageFormat::bmp: return Coded::bmp;
    case ImageFormat::tiff: return Coded::tiff;
    case ImageFormat::ico: return Coded::ico;
    case ImageFormat::keep: return Coded::unknown;
  }
  return Coded::unknown;
}

Result<Raster> decode_as(Coded coded, std::string_view bytes) {
  switch (coded) {
    case Coded::jpeg: return decode_jpeg(bytes);
    case Coded::png: return decode_png(bytes);
    case Coded::gif: return decode_gif(bytes);
    case Coded::webp: return decode_webp(bytes);
    case Coded::bmp: return decode_bmp(bytes);
    case Coded::tiff: return decode_tiff(bytes);
    case Coded::ico: return decode_ico(bytes);
    case Coded::unknown: break;
  }
  return fail("unknown image format");
}

// Whole decimal megabytes, rounded down, so a file one byte over the cap can show the same figure
// twice.
Error too_large_file(uint64_t bytes) {
  return fail(fmt::format("File is too large for an image ({} MB; at most {} MB)", bytes / 1'000'000,
                          kMaxImageFileBytes / 1'000'000));
}

// The refusal of a picture whose header states more pixels than the cap, before anything decodes it.
std::optional<Error> size_refusal(std::string_view bytes) {
  const auto size = read_image_size(bytes);
  // A header whose size can't be read is let through here; open_ordinary counts the pixels again
  // after decoding. The product is taken in 64 bits because 65536 × 65536 would wrap to 0 in 32.
  if (!size || uint64_t(size->width) * size->height <= kMaxImagePixels) return std::nullopt;
  return image_too_large(size->width, size->height);
}

Result<Raster> open_ordinary(const std::string& path, const HeifConverter& heif) {
  auto bytes = read_file_bytes(path);
  if (!bytes) return bytes.error();
  Coded coded = coded_by_magic(*bytes);
  // The name counts only when the bytes say nothing, so a PNG called picture.jpeg still goes to
  // the PNG decoder.
  if (coded == Coded::unknown) coded = coded_by_extension(path);
  if (coded == Coded::unknown) return wrap("Unsupported or damaged image", fail("the format could not be recognised"));
  if (auto refused = size_refusal(*bytes)) return std::move(*refused);
  auto image = decode_in_child([&] { return decode_as(coded, *bytes); }, heif.decoding_memory);
  if (!image) return wrap("Could not decode image", image.error());
  // Catches a picture whose size the header check could not read.
  if (image->pixels() > kMaxImagePixels) return image_too_large(image->width, image->height);
  return apply_orientation(std::move(*image), stated_exif_orientation(*bytes));
}

Result<Raster> open_through_heif_convert(const std::string& path, const HeifConverter& heif) {
  // Read first: the converter would wait on a FIFO as long as its time limit, with the batch's lock
  // held, and it builds whatever size the file states.
  auto header = read_file_bytes(path);
  if (!header) return header.error();
  if (auto refused = size_refusal(*header)) return std::move(*refused);
  const auto converted = convert_heif_picture(path, heif);
  // The converter's own cause is not passed on, unlike the wrapped errors below.
  if (!converted) return fail("Could not read this HEIC image");
  auto bytes = read_file_bytes(converted->png());
  if (!bytes) return wrap("Could not read the converted image", bytes.error());
  auto image = decode_in_child([&] { return decode_png(*bytes); }, heif.decoding_memory);
  if (!image) return wrap("Could not read the converted image", image.error());
  return std::move(*image);
}

}  // namespace

Error image_too_large(uint64_t width, uint64_t height) {
  return fail(fmt::format("Image is too large ({}×{})", width, height));
}

Result<int> open_image_file(const fs::path& path) {
  // Non-blocking, so that opening a FIFO or a device answers at once instead of waiting.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return numbered_os_error(errno);
  struct stat facts;
  if (::fstat(fd, &facts) != 0) {
    // Saved first, because close may overwrite errno.
    const int failure = errno;
    ::close(fd);
    return numbered_os_error(failure);
  }
  // The checks are made on the open descriptor, not on the path, so the file judged is the file
  // later read even if the path is renamed meanwhile.
  if (!S_ISREG(facts.st_mode)) {
    ::close(fd);
    return fail(std::string(kNotARegularFile));
  }
  if (uint64_t(facts.st_size) > kMaxImageFileBytes) {
    ::close(fd);
    return too_large_file(uint64_t(facts.st_size));
  }
  // The caller owns the descriptor and must close it.
  return fd;
}

Result<std::string> read_file_bytes(const fs::path& path) {
  auto opened = open_image_file(path);
  if (!opened) return opened.error();
  const int fd = *opened;
  std::string bytes;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int failure = errno;
      ::close(fd);
      return numbered_os_error(failure);
    }
    if (n == 0) break;
    bytes.append(buffer, size_t(n));
    // The check at opening saw only the size at that moment. Checking after each append keeps the
    // overshoot to one buffer of 65,536 bytes at most.
    if (bytes.size() > kMaxImageFileBytes) {  // grew while being read
      ::close(fd);
      return too_large_file(bytes.size());
    }
  }
  ::close(fd);
  return bytes;
}

Result<Raster> open_image(const std::string& path, const HeifConverter& heif) {
  const std::string ext = lower_extension(path);
  if (ext == "heic" || ext == "heif" || ext == "avif") return open_through_heif_convert(path, heif);
  return open_ordinary(path, heif);
}

}  // namespace quorvel
