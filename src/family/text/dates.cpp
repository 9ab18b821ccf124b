/*
 * Writes dates by cutting dtoc's text into pieces and joining them in each layout's order, with
 * blanks for an empty date settled before any cutting. Weekdays and month lengths come from
 * std::chrono, and the compact stamp is rebuilt with separators for ctot to read. Time arithmetic
 * works on plain hours, minutes and seconds, and the working date and month colours are read from
 * the run's variables.
 */
#include "family/text/dates.h"

#include <chrono>
#include <cmath>

#include "family/core/helpers.h"
#include "family/text/number_format.h"

namespace hlv {

namespace {

// The pieces of the standard date text: year at characters 1-4, month at 6-7, day at 9-10.
struct date_parts {
  std::string yyyy, yy, mm, dd;
};

// The cuts rely on the full ten-character text, so callers rule out the empty date first.
// 2008.03.09 gives "2008", "08", "03" and "09".
date_parts parts(const date& d) {
  std::string t = dtoc(d);
  return {t.substr(0, 4), t.substr(2, 2), t.substr(5, 2), t.substr(8, 2)};
}

// `build` sees non-empty dates only. `width` must equal the length of what it returns, or columns
// holding empty dates lose their alignment.
template <class F>
std::string layout(const date& d, std::size_t width, F build) {
  if (d.empty()) return std::string(width, ' ');
  return build(parts(d));
}

// The eight-digit layouts have no form for a date before 15 July 1410; such a date goes out
// as blanks, like an empty one.
bool before_first_date(const date& d) {
  return d < date{1410, 7, 15};
}

// The weekday as the family numbers it: 1 Sunday to 7 Saturday.
unsigned weekday_number(const date& d) {
  // c_encoding counts Sunday as 0, hence the one added.
  return std::chrono::weekday{d.days()}.c_encoding() + 1;
}

// `names` must start with Sunday, since the weekday number less one is the index. resize cuts as
// well as fills, and counts bytes.
std::string weekday_name(const date& d, const std::string_view (&names)[7]) {
  if (d.empty()) return std::string(12, ' ');
  std::string name(names[weekday_number(d) - 1]);
  name.resize(12, ' ');
  return name;
}

}  // namespace

std::string sdat(const date& d) {
  return layout(d, 8, [](const date_parts& p) { return p.yy + "." + p.mm + "." + p.dd; });
}

std::string datpl(const date& d) {
  return layout(d, 10, [](const date_parts& p) { return p.dd + "." + p.mm + "." + p.yyyy; });
}

std::string dtogr(const date& d) {
  return datpl(d);
}

std::string datplk(const date& d) {
  return layout(d, 10, [](const date_parts& p) { return p.dd + "-" + p.mm + "-" + p.yyyy; });
}

std::string usdat(const date& d) {
  return layout(d, 10, [](const date_parts& p) { return p.mm + "." + p.dd + "." + p.yyyy; });
}

std::string usdat2(const date& d) {
  return layout(d, 10, [](const date_parts& p) { return p.dd + "/" + p.mm + "/" + p.yyyy; });
}

std::string dat_kres(const date& d) {
  return layout(d, 10, [](const date_parts& p) { return p.yyyy + "-" + p.mm + "-" + p.dd; });
}

std::string dto_(const date& d) {
  return d.empty() ? "0000-00-00" : dat_kres(d);
}

std::string dat6(const date& d) {
  return layout(d, 6, [](const date_parts& p) { return p.yy + p.mm + p.dd; });
}

std::string dat8(const date& d) {
  // Two cases give blanks here, so this goes round layout; the empty test stands first and
  // before_first_date compares real dates only.
  if (d.empty() || before_first_date(d)) return std::string(8, ' ');
  date_parts p = parts(d);
  return p.yyyy + p.mm + p.dd;
}

std::string dat8pl(const date& d) {
  if (d.empty() || before_first_date(d)) return std::string(8, ' ');
  date_parts p = parts(d);
  return p.dd + p.mm + p.yyyy;
}

int rto2(const date& d) {
  // The century is lost: 1908 and 2008 both give 8.
  return d.empty() ? 0 : std::stoi(parts(d).yy);
}

datetime ctot1(std::string_view text) {
  // substr throws when its start lies past the end, so a short text gives empty pieces here and
  // ctot gets the gaps to judge. "20080309143000" is passed on as "2008.03.09 14:30:00".
  auto piece = [&](std::size_t from, std::size_t n) {
    return std::string(from < text.size() ? text.substr(from, n) : std::string_view{});
  };
  return ctot(piece(0, 4) + "." + piece(4, 2) + "." + piece(6, 2) + " " + piece(8, 2) + ":" +
              piece(10, 2) + ":" + piece(12, 2));
}

int dni_mies(int year, int month) {
  // Tested before the cast to unsigned below. The year matters for February: 2008 gives 29, 2009
  // gives 28.
  if (month < 1 || month > 12) return 0;
  const std::chrono::year_month_day_last last{
      std::chrono::year{year},
      std::chrono::month_day_last{std::chrono::month{static_cast<unsigned>(month)}}};
  return static_cast<int>(static_cast<unsigned>(last.day()));
}

std::string mies(int month) {
  static const std::string_view names[12] = {"STYCZEŃ",  "LUTY",        "MARZEC",   "KWIECIEŃ",
                                             "MAJ",      "CZERWIEC",    "LIPIEC",   "SIERPIEŃ",
                                             "WRZESIEŃ", "PAŹDZIERNIK", "LISTOPAD", "GRUDZIEŃ"};
  if (month < 1 || month > 12) return {};
  return std::string(names[month - 1]);
}

std::string dzien(const date& d) {
  static const std::string_view names[7] = {"niedziela", "poniedziałek", "wtorek", "środa",
                                            "czwartek",  "piątek",       "sobota"};
  return weekday_name(d, names);
}

std::string dzien_de(const date& d) {
  // "Donerstag" is the spelling the family's German documents have always carried.
  static const std::string_view names[7] = {"Sonntag",   "Montag",  "Dienstag", "Mittwoch",
                                            "Donerstag", "Freitag", "Samstag"};
  return weekday_name(d, names);
}

date sdate(const runtime& rt) {
  // The date comes from the run's variable, not from the system clock.
  return rt.vars().date("glob_dzis");
}

std::string new_godz(std::string_view time, double minutes) {
  static const std::string start_of_day = "06:00";
  if (time.empty() || time.find(' ') != std::string_view::npos) time = start_of_day;
  double hour = vals(time.substr(0, 2));
  if (hour > 21 || hour < 0) hour = 6;
  // The minute is the last two characters and the hour the first two; what stands between is not
  // checked. The min keeps the start from going below zero for a text of one character.
  double minute = vals(time.substr(time.size() - std::min<std::size_t>(time.size(), 2)));
  if (minute > 59 || minute < 0) minute = 0;

  double add = std::round(minutes);
  if (!std::isfinite(add)) return start_of_day;
  // trunc leaves a remainder of -59 to 59 minutes, so the sum lies between -59 and 118 and one
  // carry either way is enough. 08:50 plus 135 is 2 hours and 15 minutes: 65 becomes 5 with a
  // carry, giving 11:05. 08:10 less 25 gives -15, so 45 with a borrow: 07:45.
  double add_hours = std::trunc(add / 60);
  minute += add - add_hours * 60;
  hour += add_hours;
  if (minute >= 60) {
    minute -= 60;
    hour += 1;
  } else if (minute < 0) {
    minute += 60;
    hour -= 1;
  }
  // Below, the limit is midnight and not 06:00: 06:10 less 20 minutes stays 05:50.
  if (hour > 22 || hour < 0) return start_of_day;
  return strzero(std::trunc(hour), 2) + ":" + strzero(std::trunc(minute), 2);
}

std::string dif_time(const datetime& t1, const datetime& t2) {
  if (t1.empty() || t2.empty()) return {};
  // Counting whole days into the seconds makes differences across midnight come out right.
  auto seconds_of = [](const datetime& t) {
    return static_cast<long long>(t.day().days().time_since_epoch().count()) * 86400 +
           t.seconds_of_day();
  };
  long long seconds = seconds_of(t1) - seconds_of(t2);
  std::string prefix;
  if (seconds < 0) {
    prefix = "po terminie - ";
    seconds = -seconds;
  }
  // Seconds left over are dropped: 3725 seconds are 62 minutes, "godzin: 1 minut: 2". The sign is
  // settled before this, so being late by 30 seconds still carries the prefix, with 0 and 0.
  long long minutes = seconds / 60;
  return prefix + "godzin: " + std::to_string(minutes / 60) +
         " minut: " + std::to_string(minutes % 60);
}

double count_godz(double h1, double m1, double s1, double h2, double m2, double s2) {
  // No day is involved: 08:00:00 to 09:30:00 is 5400 / 3600 = 1.5, but 22:00:00 to 06:00:00 is
  // -16.
  return ((h2 * 3600 + m2 * 60 + s2) - (h1 * 3600 + m1 * 60 + s1)) / 3600;
}

value fun_kol_mies(const runtime& rt, int month) {
  // `kol_bad` is read only for a month outside 1 to 12; for a valid month the result is whatever
  // get returns for its name, `kol_03` for March.
  if (month < 1 || month > 12) return rt.vars().get("kol_bad");
  return rt.vars().get("kol_" + strzero(month, 2));
}

}  // namespace hlv
