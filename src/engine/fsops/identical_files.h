// Content hashes and the identical-content test behind duplicate detection and the check made
// before a move onto a name that holds the same bytes. Called by the organise run, applying and
// undo; reads files only, takes no lock.
#pragma once

#include <filesystem>
#include <string>

#include "platform/result.h"

namespace quorvel {

// The place where a file with the same content already is; applying turns the proposal into a
// duplicate instead of moving it.
struct IdenticalExists {
  std::filesystem::path path;

  // "An identical file already exists at {path}".
  std::string message() const;
  // "IdenticalExists({path})", for logs and test output.
  std::string debug_text() const;
};

// BLAKE3 digest of the file's content as 64 lower-case hexadecimal characters, streamed with one
// bounded buffer; an open or read error is returned.
Result<std::string> hash_file_blake3_hex(const std::filesystem::path& path);

// Whether the two paths are names of one file (same device and inode, links followed): such names
// are never copies of each other, and setting one aside frees nothing. False when either is unreadable.
bool names_one_file(const std::filesystem::path& a, const std::filesystem::path& b);

// Whether two files hold the same bytes. Different sizes answer false without reading content;
// an error reading either size or either content is returned.
Result<bool> files_have_same_content(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace quorvel
