/*
 * Puts a libzip handle behind an owning object: the two open functions create it, the const
 * methods query it, and destruction releases it. An archive or entry that cannot be opened gives
 * an empty optional, while a listing passes over entries whose details cannot be had.
 */
#include "understand/extract/zip_archive.h"

#include <zip.h>

#include <algorithm>
#include <limits>

namespace quorvel {

// Discarding frees the handle without writing anything back to the archive.
void ZipArchive::Closer::operator()(zip* archive) const { zip_discard(archive); }

std::optional<ZipArchive> ZipArchive::open(const std::filesystem::path& path) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (!archive) return std::nullopt;
  return ZipArchive(archive);
}

std::optional<ZipArchive> ZipArchive::open_bytes(std::string_view bytes) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free the buffer, which stays the caller's.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
  // A successful open takes over the source; after a failed one it still belongs to this function
  // and would leak.
  if (!archive && source) zip_source_free(source);
  zip_error_fini(&error);
  if (!archive) return std::nullopt;
  return ZipArchive(archive);
}

std::vector<std::string> ZipArchive::names() const {
  std::vector<std::string> names;
  for (auto& entry : entries(std::numeric_limits<size_t>::max())) names.push_back(std::move(entry.name));
  return names;
}

std::vector<ZipArchive::Entry> ZipArchive::entries(size_t most) const {
  std::vector<Entry> entries;
  const zip_int64_t count = zip_get_num_entries(archive_.get(), 0);
  // `most` counts the entries kept, so a skipped one does not use up a place.
  for (zip_int64_t i = 0; i < count && entries.size() < most; ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    // Raw names come back without character set conversion, and read looks names up with the same
    // flag, so a listed name can be passed straight to it.
    if (zip_stat_index(archive_.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &stat) != 0) continue;
    if (!(stat.valid & ZIP_STAT_NAME) || !stat.name) continue;
    Entry entry{stat.name, std::nullopt};
    if (stat.valid & ZIP_STAT_SIZE) entry.size = stat.size;
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::optional<std::string> ZipArchive::read(const std::string& name, uint64_t cap) const {
  const zip_int64_t index = zip_name_locate(archive_.get(), name.c_str(), ZIP_FL_ENC_RAW);
  if (index < 0) return std::nullopt;
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive_.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0) return std::nullopt;
  zip_file_t* file = zip_fopen_index(archive_.get(), static_cast<zip_uint64_t>(index), 0);
  if (!file) return std::nullopt;
  // The declared size only sizes the first allocation; reading stops at the cap whatever it says.
  const uint64_t expected = (stat.valid & ZIP_STAT_SIZE) ? std::min<uint64_t>(stat.size, cap) : 0;
  std::string bytes;
  // An entry declaring 4 GB under a cap of 262,144 reserves 262,144 bytes; above 1 MiB the string
  // grows only as data arrives.
  bytes.reserve(static_cast<size_t>(std::min<uint64_t>(expected, 1 << 20)));
  char buffer[65536];
  bool failed = false;
  while (bytes.size() < cap) {
    // The last chunk is trimmed to meet the cap exactly: a cap of 100,000 reads up to 65,536 and
    // then 34,464.
    const uint64_t want = std::min<uint64_t>(sizeof buffer, cap - bytes.size());
    const zip_int64_t got = zip_fread(file, buffer, want);
    // Zero is the normal end, but a negative count discards even the bytes already read, once the
    // file is closed.
    if (got < 0) failed = true;
    if (got <= 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
  }
  zip_fclose(file);
  if (failed) return std::nullopt;
  return bytes;
}

}  // namespace quorvel
