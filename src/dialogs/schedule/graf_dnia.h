// graf_dnia: the day schedule form, which sets a day kind and working hours for a run of days
// of one schedule, on the weekdays ticked. Modal; no window buttons; Escape closes it without
// saving. "Zapisz" writes the days and sets glob_kal to 1.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "family/core/runtime.h"
#include "family/core/staff_code.h"
#include "family/core/value.h"

namespace hlv {

class graf_dnia {
 public:
  enum class day_kind { holiday, day_off, working };  // "święto", "dzień wolny", "dzień roboczy"

  graf_dnia(runtime& rt, date day, std::string type, staff_code owner);

  static std::string kind_caption(day_kind k);
  static std::string weekday_caption(int weekday);  // 0 Monday .. 6 Sunday: "poniedziałki"
  static std::string from_label() { return "Od godziny"; }
  static std::string to_label() { return "Do godziny"; }
  static std::string count_label() { return "Zapisz grafik na kolejne:"; }
  static std::string days_label() { return "dni"; }
  static std::string only_label();
  static std::string save_caption() { return "Zapisz"; }
  static constexpr int count_min = 1, count_max = 99;

  // The caption by schedule type, the day label, the hours, kind, count and weekdays.
  void open();

  const std::string& caption() const { return caption_; }
  const std::string& day_label() const { return day_label_; }
  const std::string& from() const { return from_; }
  const std::string& to() const { return to_; }
  // The hour boxes take "hh:mm": digits, with the colon in its place.
  void set_from(std::string_view typed);
  void set_to(std::string_view typed);
  day_kind kind() const { return kind_; }
  void set_kind(day_kind k) { kind_ = k; }
  int count() const { return count_; }
  void set_count(int n);
  bool weekday(int wd) const { return weekdays_[static_cast<std::size_t>(wd)]; }
  void set_weekday(int wd, bool ticked) { weekdays_[static_cast<std::size_t>(wd)] = ticked; }

  // "Zapisz": the chosen days written, each at once; the form closes. A day that cannot be
  // written (the month held by another workstation) stops the saving with a message, and
  // the form stays open with the days before it saved.
  void save();
  // Escape.
  void cancel() { closed_ = true; }
  bool closed() const { return closed_; }

 private:
  bool write_day(const date& d);

  runtime& rt_;
  date day_;
  std::string type_;
  staff_code owner_;
  std::string caption_, day_label_;
  std::string from_ = "00:00", to_ = "00:00";
  day_kind kind_ = day_kind::working;
  int count_ = 30;
  std::array<bool, 7> weekdays_{};
  bool closed_ = false;
};

// 0 Monday .. 6 Sunday.
int weekday_of(const date& d);
// The hours as saved: the start not below "00:00", the end between "00:01" and "23:59",
// compared as texts.
std::string start_hour(std::string_view from);
std::string end_hour(std::string_view to);

}  // namespace hlv
