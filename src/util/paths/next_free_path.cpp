/*
 * Returns the path unchanged when no entry has it, else numbers its stem until a name is free.
 */
#include "util/paths/next_free_path.h"

#include <fmt/format.h>

#include <system_error>

namespace quorvel {
namespace {

// Looks at the entry itself, never at what a link points to.
bool is_taken(const std::filesystem::path& path) {
  std::error_code error;
  const auto status = std::filesystem::symlink_status(path, error);
  // An entry whose status cannot be read counts as free, so the numbering loop ends even where
  // every look fails.
  return !error && status.type() != std::filesystem::file_type::not_found;
}

}  // namespace

std::filesystem::path next_free_path(const std::filesystem::path& path) {
  if (!is_taken(path)) return path;
  // "x/Invoices/" has an empty last part; its parent supplies "Invoices" as the name to number.
  const std::filesystem::path entry = path.has_filename() ? path : path.parent_path();
  const std::string stem = entry.stem().native();
  const std::string extension = entry.extension().native();
  for (unsigned long n = 2;; ++n) {
    std::filesystem::path candidate = entry.parent_path() / fmt::format("{} ({}){}", stem, n, extension);
    if (!is_taken(candidate)) return candidate;
  }
}

}  // namespace quorvel
