#pragma once
// Results of operations that can fail: a value or an Error with a message, never an exception
// across the platform boundary. `Status` is the result of an operation without a value.
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace qv {

struct Error {
  int code = -1;        // the library's code where it has one (SQLite's result code, errno), else -1
  std::string message;  // readable, for logs and tests; never holds a secret
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::move(value)) {}  // NOLINT(google-explicit-constructor)
  Result(Error error) : v_(std::move(error)) {}  // NOLINT(google-explicit-constructor)

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  // The value; asking for it on a failed result is a programming error (std::logic_error).
  T& value() & { return check(), std::get<0>(v_); }
  const T& value() const& { return check(), std::get<0>(v_); }
  T&& value() && { return check(), std::get<0>(std::move(v_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  // The error; empty message on success.
  const Error& error() const {
    static const Error none{0, {}};
    return ok() ? none : std::get<1>(v_);
  }

 private:
  void check() const {
    if (!ok()) throw std::logic_error("value of a failed result: " + std::get<1>(v_).message);
  }
  std::variant<T, Error> v_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : failed_(true), error_(std::move(error)) {}  // NOLINT(google-explicit-constructor)
  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const Error& error() const { return error_; }

 private:
  bool failed_ = false;
  Error error_{0, {}};
};

using Status = Result<void>;

}  // namespace qv
