// Errors of file operations made from the system's errno values: the system's own message as the
// sentence, and the kind the number means to a caller that decides on it. Used wherever a file
// operation fails with an errno; no state, no lock.
#pragma once

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/result.h"

namespace quorvel {

// What the path an errno was met at is to the operation.
enum class Place {
  item,     // the file or folder the operation is for: when it is missing, it is gone
  target,   // a place we chose to write or make something at: a missing folder there is our failure
  callers,  // a place the caller named: missing, it is gone; one the system won't let us use is refused
};

// ENOSPC/EDQUOT: the disk is full (no_space); ENOENT/ENOTDIR: gone, except at a target;
// EACCES/EPERM/EROFS: refused at the caller's place; anything else failed.
inline ErrorKind errno_kind(int error_number, Place place = Place::item) {
  switch (error_number) {
    case ENOSPC:
    case EDQUOT: return ErrorKind::no_space;
    case ENOENT:
    case ENOTDIR: return place == Place::target ? ErrorKind::failed : ErrorKind::gone;
    case EACCES:
    case EPERM:
    case EROFS: return place == Place::callers ? ErrorKind::refused : ErrorKind::failed;
    default: return ErrorKind::failed;
  }
}

inline Error os_error(int error_number, Place place = Place::item) {
  return Error{std::strerror(error_number), errno_kind(error_number, place)};
}

// A std::filesystem failure; an error of another category than the system's keeps the kind failed.
inline Error os_error(const std::error_code& error, Place place = Place::item) {
  const bool from_errno = error.category() == std::generic_category() || error.category() == std::system_category();
  return Error{error.message(), from_errno ? errno_kind(error.value(), place) : ErrorKind::failed};
}

// The same with its number, as the image tools show it: "No such file or directory (os error 2)".
inline Error numbered_os_error(int error_number, Place place = Place::item) {
  Error error = os_error(error_number, place);
  error.message += " (os error " + std::to_string(error_number) + ")";
  return error;
}

}  // namespace quorvel
