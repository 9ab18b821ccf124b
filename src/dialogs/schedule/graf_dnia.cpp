/*
 * Fills a form with one day's schedule and writes the chosen kind and hours over a run of days in
 * the calendar table. Opening sets the fields, the setters normalise what is typed, and save walks
 * the run and hands each ticked day to write_day, which makes sure of the month record before it
 * replaces that day's fields. The work goes through the shared table registry, so open and save
 * note the current work area first and select it again before they return.
 */
#include "dialogs/schedule/graf_dnia.h"

#include <algorithm>
#include <chrono>

#include "dialogs/schedule/calendar.h"
#include "dialogs/signin/user_table.h"
#include "family/core/helpers.h"
#include "family/core/number_text.h"
#include "family/program/installation.h"
#include "family/tables/table_registry.h"
#include "family/text/dates.h"

namespace hlv {

int weekday_of(const date& d) {
  // ISO counts Monday as 1 and Sunday as 7; one less gives the index that weekdays_ and
  // weekday_caption use.
  return static_cast<int>(std::chrono::weekday{d.days()}.iso_encoding()) - 1;
}

std::string start_hour(std::string_view from) {
  // A blank sorts before a digit, so an untouched box "  :  " falls below "00:00" and is saved as
  // "00:00".
  return std::max(std::string(from.substr(0, 5)), std::string("00:00"));
}

std::string end_hour(std::string_view to) {
  // The upper limit is applied first, then the lower. "24:00" becomes "23:59", and so does "8 :
  // ", because "8" sorts after "2"; a blank box becomes "00:01".
  return std::max(std::string("00:01"),
                  std::min(std::string(to.substr(0, 5)), std::string("23:59")));
}

graf_dnia::graf_dnia(runtime& rt, date day, std::string type, staff_code owner)
    : rt_(rt), day_(day), type_(std::move(type)), owner_(owner) {}

std::string graf_dnia::only_label() {
  return "Uwzględnij tylko:";
}

std::string graf_dnia::kind_caption(day_kind k) {
  switch (k) {
    case day_kind::holiday:
      return "święto";
    case day_kind::day_off:
      return "dzień wolny";
    case day_kind::working:
      break;
  }
  return "dzień roboczy";
}

std::string graf_dnia::weekday_caption(int weekday) {
  static const char* const names[] = {"poniedziałki", "wtorki", "środy",    "czwartki",
                                      "piątki",       "soboty", "niedziele"};
  return names[std::clamp(weekday, 0, 6)];
}

namespace {

std::string trimmed(const table* t, const char* field) {
  return t ? std::string(trim(t->text(field))) : std::string();
}

// The table moved to the owner of the key in its order 1, or nothing.
table* owner_record(table* t, const std::string& key) {
  // Each failed step gives nullptr, which trimmed turns into empty texts, so the caption still
  // shows the owner's number.
  if (!t || !t->set_order(1) || !t->seek(key) || t->key() != key) return nullptr;
  return t;
}

std::string number_text(double n) {
  return std::string(trim(str(n, 20)));
}

}  // namespace

void graf_dnia::open() {
  auto& reg = rt_.tables();
  int selected = reg.current_area();
  if (type_ == "F") {
    std::array<std::string, 3> lines = company_lines(rt_);
    caption_ = "GRAFIK - firma: " + std::string(trim(lines[0])) + " " +
               std::string(trim(lines[1])) + " " + std::string(trim(lines[2]));
  } else if (type_ == "P") {
    table* prac = owner_record(reg.find(prac_alias), str(owner_.value(), 6));
    caption_ = "GRAFIK - pracownik: (" + number_text(owner_.value()) + ")   " +
               trimmed(prac, "imie") + "  " + trimmed(prac, "nazwisko") + " - " +
               trimmed(prac, "stanowisko");
  } else if (type_ == "M") {
    table* ms = owner_record(reg.find(ms_alias), str(owner_.value(), 8));
    caption_ = "GRAFIK - stanowisko: (" + number_text(owner_.value()) + ")   " +
               trimmed(ms, "nazwa") + " " + trimmed(ms, "bar_id");
  }
  day_label_ = dtoc(day_) + " - " + dzien(day_);
  from_ = to_ = "00:00";
  weekdays_ = {};
  int wd = weekday_of(day_);
  // Only the day's own weekday starts ticked, so a preset run of 30 days covers offsets 0, 7, 14,
  // 21 and 28 until more weekdays are ticked.
  weekdays_[static_cast<std::size_t>(wd)] = true;
  // The preset kind depends on the weekday alone. The calendar supplies just the hours, and for a
  // Sunday not even those.
  if (wd == 6) {
    kind_ = day_kind::holiday;
    count_ = 1;
  } else {
    kind_ = day_kind::working;
    count_ = 30;
    table* day = calendar_table(rt_);
    if (day && find_month(*day, day_.year(), static_cast<int>(day_.month()), type_, owner_)) {
      from_ = day->text(day_field("od_", day_.day()));
      to_ = day->text(day_field("do_", day_.day()));
    }
  }
  reg.select(selected);
}

namespace {

// What a box with the mask 99:99 holds: digits where typed, blanks elsewhere.
std::string hour_box(std::string_view typed) {
  std::string digits;
  for (char c : typed)
    if (c >= '0' && c <= '9')
      digits += c;
    else if (c == ' ' || c == '_')
      digits += ' ';
  // Digits count by position: "08:30" gives "0830" and then "08:30", while a lone "8" is padded to
  // "8   " and gives "8 :  ". Digits past the fourth are cut.
  digits.resize(4, ' ');
  return digits.substr(0, 2) + ":" + digits.substr(2, 2);
}

}  // namespace

void graf_dnia::set_from(std::string_view typed) {
  from_ = hour_box(typed);
}

void graf_dnia::set_to(std::string_view typed) {
  to_ = hour_box(typed);
}

void graf_dnia::set_count(int n) {
  count_ = std::clamp(n, count_min, count_max);
}

bool graf_dnia::write_day(const date& d) {
  table* day = calendar_table(rt_);
  if (!day) return false;
  int year = d.year(), month = static_cast<int>(d.month());
  // A month created here gets only its head, not the copy of the company month that dod_kal_m
  // makes, so its other days stay blank. The replace below relies on the table being left on this
  // record.
  if (add_month(*day, year, month, type_, owner_, month_head(year, month, type_, owner_)) ==
      month_made::failed)
    return false;
  // Hours are kept for a working day only; the other kinds store "00:00" twice, whatever the boxes
  // hold.
  std::string kind = "R", from = "00:00", to = "00:00";
  if (kind_ == day_kind::holiday) {
    kind = "S";
  } else if (kind_ == day_kind::day_off) {
    kind = "W";
  } else {
    from = start_hour(from_);
    to = end_hour(to_);
  }
  // The day's three fields in one write, on disk when it returns.
  return day->replace({{day_field("d_", d.day()), kind},
                       {day_field("od_", d.day()), from},
                       {day_field("do_", d.day()), to}});
}

void graf_dnia::save() {
  auto& reg = rt_.tables();
  int selected = reg.current_area();
  lock_patience patience(rt_);
  bool wrote = false;
  // The count is in calendar days, and unticked weekdays use it up too. Stepping by day number
  // carries the run across month and year ends.
  for (int i = 0; i < count_; ++i) {
    date d = date::from_days(day_.days() + std::chrono::days{i});
    if (!weekdays_[static_cast<std::size_t>(weekday_of(d))]) continue;
    if (!write_day(d)) {
      // Days written before the failure stay in the table, so the change is signalled for a
      // partial run as well.
      if (wrote) rt_.vars().set("glob_kal", 1.0);
      reg.select(selected);
      tell_failure(rt_.ui(), "Grafik dnia " + dtoc(d) +
                                 " nie został zapisany: kalendarz jest zajęty przez inne "
                                 "stanowisko albo niedostępny.\nDni wcześniejsze są zapisane.");
      return;
    }
    wrote = true;
  }
  reg.select(selected);
  rt_.vars().set("glob_kal", 1.0);
  closed_ = true;
}

}  // namespace hlv
