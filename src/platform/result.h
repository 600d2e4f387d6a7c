// Result<T>: a value or a plain error sentence, the way failures travel inside the engine.
// Nothing throws across a module boundary; callers test `ok()` and read `value()` or `error()`.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace quorvel {

struct Error {
  std::string message;
  // The caller's input was refused (a relative path, an unknown id, a folder that may not be
  // used): nothing failed and nothing was done. The page hears it as an argument error (400).
  bool refused = false;
};

// Builds an Error from a sentence.
inline Error fail(std::string message) { return Error{std::move(message)}; }

// Builds the refusal of the caller's input from its sentence.
inline Error refusal(std::string message) { return Error{std::move(message), true}; }

// Joins an outer context onto an inner error, outermost first, as errors are shown to the user.
// A refusal stays one.
inline Error wrap(std::string outer, const Error& inner) {
  return Error{std::move(outer) + ": " + inner.message, inner.refused};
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
