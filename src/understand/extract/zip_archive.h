// A zip archive opened read-only through libzip: entry names (and declared sizes) in order, and
// entries read by name with a byte cap, so a hostile archive costs at most the cap. Never throws;
// used by the zip-document and iWork readers and by planning. One instance per thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace quorvel {

class ZipArchive {
 public:
  // Nothing when the file cannot be opened or is not a zip archive.
  static std::optional<ZipArchive> open(const std::filesystem::path& path);
  // The archive held in `bytes`, which must outlive the archive.
  static std::optional<ZipArchive> open_bytes(std::string_view bytes);

  struct Entry {
    std::string name;               // as stored
    std::optional<uint64_t> size;   // uncompressed size, when the archive declares it
  };

  // Entry names as stored, in the archive's order.
  std::vector<std::string> names() const;
  // The first `most` entries with their declared sizes, in the archive's order.
  std::vector<Entry> entries(size_t most) const;

  // The first `cap` bytes of the entry named `name` (exact match); nothing when there is no
  // such entry or it cannot be read (encrypted, damaged, unknown compression).
  std::optional<std::string> read(const std::string& name, uint64_t cap) const;

 private:
  struct Closer {
    void operator()(zip* archive) const;
  };
  explicit ZipArchive(zip* archive) : archive_(archive) {}
  std::unique_ptr<zip, Closer> archive_;
};

}  // namespace quorvel
