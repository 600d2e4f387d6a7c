// Result<T>: a value or an error (its sentence and its kind), the way failures travel inside the
// engine. Nothing throws across a module boundary; callers test `ok()` and read `value()` or
// `error()`, and decide on an error by its kind, never by its sentence.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace quorvel {

// What a failure means to a caller that decides on it; the sentence is only ever shown.
enum class ErrorKind {
  failed,    // anything else: the operation did not happen
  // The caller's input was refused (a relative path, an unknown id, a folder that may not be
  // used): nothing failed and nothing was done. The page hears it as an argument error (400).
  refused,
  gone,      // the file the operation was for no longer exists where it was
  no_space,  // the disk (or the database's size limit) is full
};

struct Error {
  std::string message;
  ErrorKind kind = ErrorKind::failed;
};

// Builds an Error from a sentence.
inline Error fail(std::string message) { return Error{std::move(message)}; }

// Builds the refusal of the caller's input from its sentence.
inline Error refusal(std::string message) { return Error{std::move(message), ErrorKind::refused}; }

// Joins an outer context onto an inner error, outermost first, as errors are shown to the user.
// The inner error's kind stays.
inline Error wrap(std::string outer, const Error& inner) {
  return Error{std::move(outer) + ": " + inner.message, inner.kind};
}

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : data_(std::move(value)) {}
  Result(Error error) : data_(std::move(error)) {}

  bool ok() const { return data_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(data_); }
  const T& value() const& { return std::get<0>(data_); }
  T&& value() && { return std::get<0>(std::move(data_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  const Error& error() const { return std::get<1>(data_); }

 private:
  std::variant<T, Error> data_;
};

// The result of an operation with nothing to return.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)), failed_(true) {}

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const Error& error() const { return error_; }

 private:
  Error error_;
  bool failed_ = false;
};

using Status = Result<void>;

}  // namespace quorvel
