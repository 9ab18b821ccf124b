// Today and now for a run. Start-up evaluates the family's dated defaults from it, so tests
// can start the program on any day.
#pragma once

#include "family/core/value.h"

namespace hlv {

class clock {
 public:
  virtual ~clock() = default;
  // Local date and time, to the second.
  virtual datetime now() const = 0;
  date today() const { return now().day(); }
};

class system_clock final : public clock {
 public:
  datetime now() const override;
};

class fixed_clock final : public clock {
 public:
  explicit fixed_clock(datetime t) : t_(t) {}
  datetime now() const override { return t_; }
  void set(datetime t) { t_ = t; }
  void advance_seconds(long seconds);

 private:
  datetime t_;
};

}  // namespace hlv
