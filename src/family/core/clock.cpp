/*
 * Supplies the local time of the machine, or a set time that moves only when told to.
 */
#include "family/core/clock.h"

#include <ctime>

namespace hlv {

datetime system_clock::now() const {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return datetime{date{tm.tm_year + 1900, static_cast<unsigned>(tm.tm_mon + 1),
                       static_cast<unsigned>(tm.tm_mday)},
                  tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void fixed_clock::advance_seconds(long seconds) {
  long total = t_.seconds_of_day() + seconds;
  long days = total / 86400;
  total %= 86400;
  // Division truncates towards zero, so going back past midnight leaves a negative remainder:
  // 00:00:00 less 10 seconds gives -10, turned into 86390 (23:59:50) of the day before.
  if (total < 0) {
    total += 86400;
    --days;
  }
  date d = date::from_days(t_.day().days() + std::chrono::days{days});
  t_ = datetime{d, static_cast<int>(total / 3600), static_cast<int>(total / 60 % 60),
                static_cast<int>(total % 60)};
}

}  // namespace hlv
