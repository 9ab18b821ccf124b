// kal_mies: a calendar month screen of one schedule, which places a day cell (shape_kal) on
// each day of the month in a week grid, Monday first, coloured by the day's kind. It makes
// sure of the month record when it shows a month (dod_kal_m). A cell's action that closes
// the calendar (a pick, the day schedule form) closes it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dialogs/schedule/shape_kal.h"
#include "family/core/runtime.h"
#include "family/program/colours.h"

namespace hlv {

struct day_cell {
  int row = 0, column = 0;  // week of the month from 0, weekday 0 Monday .. 6 Sunday
  date day;
  std::string number;  // "7"
  std::string kind;    // "R", "W", "S" or empty
  std::string hours;   // "08:00-16:00" on a working day or a day off with hours
  rgb_color colour;
  bool today = false;
};

class kal_mies : public calendar_screen {
 public:
  kal_mies(runtime& rt, schedule_screens& screens, std::string type, staff_code owner, date month,
           std::string zwrot = {}, date_form* prd = nullptr);

  std::string caption() const;
  static std::vector<std::string> weekday_titles();
  static std::string previous_caption() { return "< Poprzedni"; }
  static std::string next_caption();
  static std::string close_caption() { return "Zamknij"; }
  // A legend line under the grid.
  static std::string legend();

  void open();
  int year() const { return year_; }
  int month() const { return month_; }
  const std::vector<day_cell>& cells() const { return cells_; }
  void previous_month();
  void next_month();
  void close() { closed_ = true; }
  bool closed() const { return closed_; }

  // A cell's events, by its index in cells().
  void click(std::size_t cell);
  void right_click(std::size_t cell);
  void double_click(std::size_t cell);

  std::string pole_zwrot() const override { return zwrot_; }
  std::string pole_typ() const override { return type_; }
  staff_code pole_kto() const override { return owner_; }
  date_form* prd_obj() const override { return prd_; }
  void release() override { closed_ = true; }

 private:
  void build();
  shape_kal cell(std::size_t i);

  runtime& rt_;
  schedule_screens& screens_;
  std::string type_;
  staff_code owner_;
  int year_, month_;
  std::string zwrot_;
  date_form* prd_;
  std::vector<day_cell> cells_;
  bool closed_ = false;
};

}  // namespace hlv
