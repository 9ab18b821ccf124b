// Date layouts for documents, file names and exchange files; month and weekday names; small
// time-of-day arithmetic. Every layout is cut from the standard date text "yyyy.mm.dd".
#pragma once

#include <string>
#include <string_view>

#include "family/core/runtime.h"
#include "family/core/value.h"

namespace hlv {

// Date to text. An empty date gives blanks of the layout's width, except where noted, so that
// a column of dates stays aligned and an empty date prints as nothing.
std::string sdat(const date& d);      // yy.mm.dd
std::string datpl(const date& d);     // dd.mm.yyyy
std::string dtogr(const date& d);     // dd.mm.yyyy
std::string datplk(const date& d);    // dd-mm-yyyy
std::string usdat(const date& d);     // mm.dd.yyyy
std::string usdat2(const date& d);    // dd/mm/yyyy
std::string dat_kres(const date& d);  // yyyy-mm-dd
std::string dto_(const date& d);      // yyyy-mm-dd; an empty date gives "0000-00-00"
std::string dat6(const date& d);      // yymmdd
// yyyymmdd and ddmmyyyy; an empty date or one before 15 July 1410 gives 8 blanks.
std::string dat8(const date& d);
std::string dat8pl(const date& d);

// The two-digit year as a number (8 for 2008); 0 for an empty date.
int rto2(const date& d);

// "yyyymmddhhmmss" to a date and time; the empty date-time when it is no valid moment.
datetime ctot1(std::string_view text);

// Days in the month; 0 for a month outside 1 to 12.
int dni_mies(int year, int month);

// The month's name in capitals ("STYCZEŃ"); empty outside 1 to 12.
std::string mies(int month);

// The weekday's name, Polish or German, blank-filled to 12 characters; 12 blanks for an empty
// date.
std::string dzien(const date& d);
std::string dzien_de(const date& d);

// The run's working date `glob_dzis`.
date sdate(const runtime& rt);

// "hh:mm" plus `minutes` within the working day 06:00 to 22:59: a time with a blank (or no
// time at all) starts at 06:00, a start hour past 21 counts as 6, a start minute past 59 as 0,
// and a result past 22:59 (or before midnight, for a negative amount) is 06:00.
std::string new_godz(std::string_view time, double minutes);

// The time from t2 to t1 as "godzin: H minut: M", prefixed "po terminie - " when t1 is
// earlier than t2. Empty when either moment is empty.
std::string dif_time(const datetime& t1, const datetime& t2);

// Hours, with fraction, from the first time of day to the second; negative when the second
// is earlier.
double count_godz(double h1, double m1, double s1, double h2, double m2, double s2);

// The colour the calling program set for the month (`kol_01` to `kol_12`), else `kol_bad`.
value fun_kol_mies(const runtime& rt, int month);

}  // namespace hlv
