// staff_code: the whole number that names an advisor (the advisor folder doks_000012 and the
// files in it) or the owner of a schedule (an employee's or a workstation's calendar, whose
// key holds it). It holds whole numbers only: a number read from settings becomes a code in
// the typed view that reads it, which decides what a value that is no code stands for, so a
// fraction never reaches a folder name, a file name or a key.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>

namespace hlv {

class staff_code {
 public:
  // No code: 0, as a slot without an advisor or the company's own calendar has.
  constexpr staff_code() = default;
  // A code spelled out in the program (a literal).
  consteval staff_code(int code) : code_(code) {}
  // A code from a whole number: digits read, a record's whole field.
  static constexpr staff_code whole(std::int64_t code) {
    staff_code c;
    c.code_ = code;
    return c;
  }
  // The code a number is when it is whole and within a 64-bit integer; nothing for a
  // fraction, NaN, the infinities and larger numbers.
  static std::optional<staff_code> of(double number);

  constexpr std::int64_t number() const { return code_; }
  // The code as the family's number routines and number fields take it; exactly the number
  // it was made of.
  constexpr double value() const { return static_cast<double>(code_); }
  constexpr bool empty() const { return code_ == 0; }

  friend constexpr auto operator<=>(const staff_code&, const staff_code&) = default;

 private:
  std::int64_t code_ = 0;
};

}  // namespace hlv
