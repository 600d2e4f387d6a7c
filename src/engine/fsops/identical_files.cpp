/*
 * Compares content in order of cost: the two sizes first, then, only when these are equal, a full
 * digest of both files. An error at any step is returned at once, so a false from
 * files_have_same_content means that both sizes were read. names_one_file answers another
 * question, whether two paths lead to one file, and reads no content.
 */
#include "engine/fsops/identical_files.h"

#include <fmt/format.h>

#include "util/content_hash.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

Result<std::uintmax_t> file_size_of(const std::filesystem::path& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error) return fail(error.message());
  return size;
}

}  // namespace

std::string IdenticalExists::message() const {
  return fmt::format("An identical file already exists at {}", utf8::lossy(path.native()));
}

std::string IdenticalExists::debug_text() const {
  return fmt::format("IdenticalExists({})", utf8::lossy(path.native()));
}

Result<std::string> hash_file_blake3_hex(const std::filesystem::path& path) { return blake3_file_hex(path); }

bool names_one_file(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  // && runs left to right, so error is already set when it is read.
  return std::filesystem::equivalent(a, b, error) && !error;
}

Result<bool> files_have_same_content(const std::filesystem::path& a, const std::filesystem::path& b) {
  const auto size_a = file_size_of(a);
  if (!size_a) return size_a.error();
  const auto size_b = file_size_of(b);
  if (!size_b) return size_b.error();
  if (*size_a != *size_b) return false;
  const auto hash_a = hash_file_blake3_hex(a);
  if (!hash_a) return hash_a.error();
  const auto hash_b = hash_file_blake3_hex(b);
  if (!hash_b) return hash_b.error();
  return *hash_a == *hash_b;
}

}  // namespace quorvel
