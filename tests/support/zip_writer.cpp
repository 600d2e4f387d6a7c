/*
 * Builds the archive through libzip, which writes the file only at zip_close; any failure discards
 * the archive and throws.
 */
#include "support/zip_writer.h"

#include <zip.h>

#include <stdexcept>

namespace quorvel::testing {

void write_zip(const std::filesystem::path& path, const ZipEntries& entries) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) throw std::runtime_error("cannot create zip " + path.string());
  for (const auto& [name, bytes] : entries) {
    // libzip reads the buffer at zip_close, so it points into `entries`, which outlives it.
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    // A successful zip_file_add takes over the source, so it is freed here only on failure.
    if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
      if (source) zip_source_free(source);
      zip_discard(archive);
      throw std::runtime_error("cannot add " + name + " to zip");
    }
  }
  // A failed zip_close leaves the archive open, so it still has to be discarded.
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    throw std::runtime_error("cannot write zip " + path.string());
  }
}

}  // namespace quorvel::testing
