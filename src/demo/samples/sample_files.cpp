/*
 * Turns the sample table into files on disk. For each sample write_sample_set has sample_bytes
 * build the content by kind, then write_sample_file creates the folders, writes the bytes and sets
 * the date through one descriptor. A zip has no content of its own: it is put together from the
 * other rows of the table whose paths lie under its name.
 */
#include "demo/samples/sample_files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "demo/samples/sample_jpeg.h"
#include "demo/samples/sample_pdf.h"
#include "demo/samples/sample_png.h"
#include "demo/samples/sample_zip.h"
#include "platform/unique_fd.h"

namespace quorvel {
namespace {

Error system_error(int code) { return fail(std::system_category().message(code)); }

// The loose samples under "<zip rel without .zip>/", named relative to that folder.
ZipContents zip_contents(std::string_view zip_rel) {
  // "Downloads/project-assets.zip" gives "Downloads/project-assets/"; the closing slash keeps out
  // the zip itself and names that merely begin alike.
  const std::string folder = std::string(zip_rel.substr(0, zip_rel.rfind(".zip"))) + "/";
  ZipContents entries;
  for (const SampleSpec& sample : sample_set()) {
    // Entries take the raw `text` of a sample, not the bytes sample_bytes would make for its kind.
    if (sample.rel.starts_with(folder)) entries.emplace_back(sample.rel.substr(folder.size()), sample.text);
  }
  return entries;
}

}  // namespace

std::string sample_bytes(const SampleSpec& sample) {
  switch (sample.kind) {
    case SampleKind::pdf:
      return make_sample_pdf(sample.text);
    case SampleKind::plain:
      return std::string(sample.text);
    case SampleKind::pattern_png:
      return make_pattern_png(sample.pattern.width, sample.pattern.height, sample.pattern.colour,
                              sample.pattern.screenshot);
    case SampleKind::text_png:
      return make_text_png(sample.text);
    case SampleKind::text_screenshot_png:
      return mark_as_screenshot(make_text_png(sample.text));
    case SampleKind::jpeg:
      return make_sample_jpeg(sample.text, sample.model, sample.taken);
    case SampleKind::zip:
      return make_sample_zip(zip_contents(sample.rel));
  }
  return {};
}

Status write_sample_file(const std::filesystem::path& root, std::string_view rel, std::string_view bytes,
                         int age_days, const Clock& clock) {
  const std::filesystem::path path = root / rel;
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  if (error) return fail(error.message());
  UniqueFd file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!file.ok()) return system_error(errno);
  if (!write_all(file.get(), bytes)) return system_error(errno);
  // The first slot is the access time, left as it is, the second the modification time. An age of
  // 1 day goes back 90,000 s, and an age of 0 still goes back one hour.
  const struct timespec times[2] = {{0, UTIME_OMIT}, {clock.now_unix() - (int64_t(age_days) * 86400 + 3600), 0}};
  // The date is set after the last write, since a write would move it to the present again.
  if (::futimens(file.get(), times) != 0) return system_error(errno);
  // Closing can report a write error that came late, so its result is checked here.
  if (const int code = file.close_now(); code != 0) return system_error(code);
  return {};
}

// Files written before a failure stay on disk.
Status write_sample_set(const std::filesystem::path& root, const Clock& clock) {
  for (const SampleSpec& sample : sample_set()) {
    if (auto written = write_sample_file(root, sample.rel, sample_bytes(sample), sample.age_days, clock); !written) {
      return written;
    }
  }
  return {};
}

}  // namespace quorvel
