// What a routine that can fail gives back: its value, or the failure that stopped it. One
// shape for every layer, in the form of std::expected so that callers read alike
// (`if (!r) tell(r.error().message)`, `*r`, `r->field`). No exception crosses a routine:
// a failure travels as a value.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace hlv {

struct failure {
  int number = 0;       // the family's error number where the layer has one, else 0
  std::string message;  // what the user or the log is told: names the file, table or server
};

// A failure with a message and no number.
inline failure fail(std::string message) {
  return failure{0, std::move(message)};
}

template <class T = void>
class result {
 public:
  result(T value) : value_(std::move(value)) {}  // NOLINT: a value converts implicitly
  result(failure f) : failure_(std::move(f)) {}  // NOLINT: so does a failure

  bool has_value() const { return value_.has_value(); }
  explicit operator bool() const { return has_value(); }

  T& value() & { return *value_; }
  const T& value() const& { return *value_; }
  T&& value() && { return std::move(*value_); }
  T& operator*() & { return *value_; }
  const T& operator*() const& { return *value_; }
  T&& operator*() && { return std::move(*value_); }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  template <class U>
  T value_or(U&& other) const& {
    return value_ ? *value_ : static_cast<T>(std::forward<U>(other));
  }

  // Only when there is no value.
  const failure& error() const& { return failure_; }
  failure&& error() && { return std::move(failure_); }

 private:
  std::optional<T> value_;
  failure failure_;
};

template <>
class result<void> {
 public:
  result() = default;
  result(failure f) : failed_(true), failure_(std::move(f)) {}  // NOLINT: implicit

  bool has_value() const { return !failed_; }
  explicit operator bool() const { return !failed_; }

  const failure& error() const& { return failure_; }
  failure&& error() && { return std::move(failure_); }

 private:
  bool failed_ = false;
  failure failure_;
};

// Success of a routine that gives nothing back.
inline result<> ok() {
  return {};
}

}  // namespace hlv
