/*
 * Builds the cells of a month grid from one schedule's calendar record and passes the cells'
 * events on. Opening and paging both end in build, which replaces the whole cell list, so an index
 * is valid only for the month built last. An event makes a short-lived shape_kal for its cell,
 * which reaches the mode, type and owner through the calendar_screen interface.
 */
#include "dialogs/schedule/kal_mies.h"

#include "dialogs/schedule/calendar.h"
#include "dialogs/schedule/graf_dnia.h"
#include "family/core/helpers.h"
#include "family/core/number_text.h"
#include "family/text/dates.h"

namespace hlv {

kal_mies::kal_mies(runtime& rt, schedule_screens& screens, std::string type, staff_code owner,
                   date month, std::string zwrot, date_form* prd)
    : rt_(rt),
      screens_(screens),
      type_(std::move(type)),
      owner_(owner),
      year_(month.empty() ? rt.clock().today().year() : month.year()),
      month_(static_cast<int>(month.empty() ? rt.clock().today().month() : month.month())),
      zwrot_(std::move(zwrot)),
      prd_(prd) {}

std::vector<std::string> kal_mies::weekday_titles() {
  return {"Pn", "Wt", "Śr", "Cz", "Pt", "So", "Nd"};
}

std::string kal_mies::next_caption() {
  return "Następny >";
}

std::string kal_mies::legend() {
  return "Dotknięcie: zadanie kontaktowe dnia;  przytrzymanie albo prawy przycisk: grafik "
         "dnia;  w wyborze daty dotknięcie albo dwukrotne dotknięcie wybiera dzień";
}

std::string kal_mies::caption() const {
  std::string whose = type_ == "F"   ? "firma"
                      : type_ == "P" ? "pracownik " + std::string(trim(str(owner_.value(), 20)))
                                     : "stanowisko " + std::string(trim(str(owner_.value(), 20)));
  return "Kalendarz: " + mies(month_) + " " + std::to_string(year_) + " - " + whose +
         (zwrot_ == "D" ? " (wybór daty)" : "");
}

void kal_mies::open() {
  build();
}

void kal_mies::build() {
  // The result is not needed: without a record find_month fails, and the cells keep an empty kind
  // and the unset colour. Since this call can create the record, merely paging to a month can add
  // it to the table.
  dod_kal_m(rt_, year_, month_, type_, owner_);
  cells_.clear();
  table* day = calendar_table(rt_);
  bool have = day && find_month(*day, year_, month_, type_, owner_);
  int days = dni_mies(year_, month_);
  int first = weekday_of(date(year_, static_cast<unsigned>(month_), 1));
  for (int d = 1; d <= days; ++d) {
    day_cell c;
    c.day = date(year_, static_cast<unsigned>(month_), static_cast<unsigned>(d));
    // In a month that starts on a Thursday first is 3, so the 1st lands in row 0, column 3 and the
    // 5th in row 1, column 0. A month of 31 days starting on a Sunday reaches row 5.
    c.row = (first + d - 1) / 7;
    c.column = (first + d - 1) % 7;
    c.number = std::to_string(d);
    c.today = c.day == rt_.clock().today();
    unsigned u = static_cast<unsigned>(d);
    if (have) {
      c.kind = std::string(trim(day->text(day_field("d_", u))));
      std::string from = day->text(day_field("od_", u)), to = day->text(day_field("do_", u));
      // A day off saved by graf_dnia has "00:00" in both fields, so it shows no hours.
      if (c.kind == "R" || (c.kind == "W" && from != to)) c.hours = from + "-" + to;
    }
    c.colour = c.kind == "R"   ? calendar_working
               : c.kind == "W" ? calendar_day_off
               : c.kind == "S" ? calendar_holiday
                               : calendar_unset;
    cells_.push_back(std::move(c));
  }
}

void kal_mies::previous_month() {
  // The wrap must come before build, which makes dates from month_: January 2024 drops to 0 and
  // becomes December 2023.
  if (--month_ < 1) {
    month_ = 12;
    --year_;
  }
  build();
}

void kal_mies::next_month() {
  if (++month_ > 12) {
    month_ = 1;
    ++year_;
  }
  build();
}

shape_kal kal_mies::cell(std::size_t i) {
  // The text must begin with the date, because shape_kal is given its day in no other way. at()
  // throws on a bad index, so the event handlers check it first.
  return shape_kal(rt_, *this, screens_, dtoc(cells_.at(i).day) + " " + cells_.at(i).kind);
}

void kal_mies::click(std::size_t i) {
  if (i < cells_.size()) cell(i).click();
}

void kal_mies::right_click(std::size_t i) {
  if (i < cells_.size()) cell(i).right_click();
}

void kal_mies::double_click(std::size_t i) {
  if (i < cells_.size()) cell(i).double_click();
}

}  // namespace hlv
