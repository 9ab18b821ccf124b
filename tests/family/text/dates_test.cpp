/*
 * Checks the text layouts of dates, the calendar helpers, and the reckoning with times of day.
 * Each layout is compared as a whole string, padding included, and much of the rest pins what
 * comes back for an empty date, a month out of range or a malformed time. Weekdays and month
 * lengths are also compared with a separate day-by-day count. The working date and the month
 * colours come from runtime variables, which a test sets before the call.
 */
#include "family/text/dates.h"

#include <gtest/gtest.h>

#include "support/test_env.h"

namespace hlv {
namespace {

// The order matters: all_layouts and the expected lists fill the fields by position, and as all
// are strings, two swapped entries would still compile.
struct layouts {
  std::string sdat, datpl, datplk, usdat, usdat2, dat_kres, dto_, dat6, dat8, dat8pl;
};

layouts all_layouts(const date& d) {
  return {sdat(d),     datpl(d), datplk(d), usdat(d), usdat2(d),
          dat_kres(d), dto_(d),  dat6(d),   dat8(d),  dat8pl(d)};
}

// Compares one date in every layout and names it in the message.
void expect_layouts(const date& d, const layouts& w) {
  layouts g = all_layouts(d);
  // An empty date gets a fixed label instead of going through dtoc.
  std::string at = d.empty() ? "empty" : dtoc(d);
  EXPECT_EQ(g.sdat, w.sdat) << at;
  EXPECT_EQ(g.datpl, w.datpl) << at;
  // dtogr has no field of its own, as it must give the same text as datpl.
  EXPECT_EQ(dtogr(d), w.datpl) << at;
  EXPECT_EQ(g.datplk, w.datplk) << at;
  EXPECT_EQ(g.usdat, w.usdat) << at;
  EXPECT_EQ(g.usdat2, w.usdat2) << at;
  EXPECT_EQ(g.dat_kres, w.dat_kres) << at;
  EXPECT_EQ(g.dto_, w.dto_) << at;
  EXPECT_EQ(g.dat6, w.dat6) << at;
  EXPECT_EQ(g.dat8, w.dat8) << at;
  EXPECT_EQ(g.dat8pl, w.dat8pl) << at;
}

TEST(DateLayouts, Table) {
  // Day and month differ here, which shows their order: usdat puts the month first, usdat2 the
  // day.
  expect_layouts(date{2008, 1, 10},
                 {"08.01.10", "10.01.2008", "10-01-2008", "01.10.2008", "10/01/2008", "2008-01-10",
                  "2008-01-10", "080110", "20080110", "10012008"});
  expect_layouts(date{1999, 12, 31},
                 {"99.12.31", "31.12.1999", "31-12-1999", "12.31.1999", "31/12/1999", "1999-12-31",
                  "1999-12-31", "991231", "19991231", "31121999"});
  expect_layouts(date{2000, 2, 29},
                 {"00.02.29", "29.02.2000", "29-02-2000", "02.29.2000", "29/02/2000", "2000-02-29",
                  "2000-02-29", "000229", "20000229", "29022000"});
  // The first day the eight-digit layouts write, and the day before it.
  expect_layouts(date{1410, 7, 15},
                 {"10.07.15", "15.07.1410", "15-07-1410", "07.15.1410", "15/07/1410", "1410-07-15",
                  "1410-07-15", "100715", "14100715", "15071410"});
  expect_layouts(date{1410, 7, 14},
                 {"10.07.14", "14.07.1410", "14-07-1410", "07.14.1410", "14/07/1410", "1410-07-14",
                  "1410-07-14", "100714", "        ", "        "});
  // An empty date prints as blanks of the layout's width, except dto_.
  expect_layouts(date{}, {"        ", "          ", "          ", "          ", "          ",
                          "          ", "0000-00-00", "      ", "        ", "        "});
}

// The result is a number, so 2008 gives 8 without a leading zero. A result of 0 may mean the year
// 2000 or an empty date.
TEST(Rto2, TwoDigitYear) {
  EXPECT_EQ(rto2(date{2008, 1, 10}), 8);
  EXPECT_EQ(rto2(date{1999, 5, 1}), 99);
  EXPECT_EQ(rto2(date{2000, 5, 1}), 0);
  EXPECT_EQ(rto2(date{}), 0);
}

// The digits are year, month, day, hour, minute and second. One impossible part, such as 29
// February 2023 or hour 25, makes the whole result empty, and so does a text that is too short.
TEST(Ctot1, FourteenDigits) {
  // The outer parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ(ctot1("20080110140533"), (datetime{date{2008, 1, 10}, 14, 5, 33}));
  EXPECT_EQ(ctot1("20240229000000"), (datetime{date{2024, 2, 29}, 0, 0, 0}));
  EXPECT_TRUE(ctot1("20230229000000").empty());
  EXPECT_TRUE(ctot1("20080110250000").empty());
  EXPECT_TRUE(ctot1("200801").empty());
  EXPECT_TRUE(ctot1("").empty());
}

// A century year is a leap year only when 400 divides it, so February has 28 days in 1900 and 29
// in 2000. A month outside 1 to 12 gives 0.
TEST(DniMies, Table) {
  struct row {
    int year, month, want;
  } rows[] = {{2008, 2, 29}, {2009, 2, 28}, {2008, 12, 31}, {1900, 2, 28}, {2000, 2, 29},
              {2100, 2, 28}, {2024, 4, 30}, {2024, 1, 31},  {2024, 13, 0}, {2024, 0, 0}};
  for (const auto& r : rows)
    EXPECT_EQ(dni_mies(r.year, r.month), r.want) << r.year << "." << r.month;
}

// Walks day by day from a Saturday, counting weekdays and month lengths without the calendar
// code under test.
TEST(Calendar, WeekdaysAndMonthLengthsOverFourCenturies) {
  // Index 0 is Sunday, which makes the starting value 6 a Saturday. The names are padded to twelve
  // letters, and the blanks are compared too.
  const char* pl[7] = {"niedziela   ", "poniedziałek", "wtorek      ", "środa       ",
                       "czwartek    ", "piątek      ", "sobota      "};
  const char* de[7] = {"Sonntag     ", "Montag      ", "Dienstag    ", "Mittwoch    ",
                       "Donerstag   ", "Freitag     ", "Samstag     "};
  int weekday = 6;  // 1 January 1600 was a Saturday
  // The range holds century years of both kinds: 1600, 2000 and 2400 are leap years, 1700 and 2100
  // are not.
  for (int year = 1600; year < 2401; ++year) {
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int lengths[12] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int month = 1; month <= 12; ++month) {
      ASSERT_EQ(dni_mies(year, month), lengths[month - 1]) << year << "." << month;
      for (int day = 1; day <= lengths[month - 1]; ++day) {
        date d{year, static_cast<unsigned>(month), static_cast<unsigned>(day)};
        // Names are compared on three days of a month only, but the weekday must move on every
        // day, so its step stands outside this condition.
        if (day == 1 || day == 13 || day == lengths[month - 1]) {
          ASSERT_EQ(dzien(d), pl[weekday]) << dtoc(d);
          ASSERT_EQ(dzien_de(d), de[weekday]) << dtoc(d);
        }
        weekday = (weekday + 1) % 7;
      }
    }
  }
}

// Month names come without padding and are empty for a number out of range, while a weekday of an
// empty date is twelve blanks.
TEST(Names, MonthsAndEmptyCases) {
  EXPECT_EQ(mies(1), "STYCZEŃ");
  EXPECT_EQ(mies(5), "MAJ");
  EXPECT_EQ(mies(10), "PAŹDZIERNIK");
  EXPECT_EQ(mies(12), "GRUDZIEŃ");
  EXPECT_EQ(mies(0), "");
  EXPECT_EQ(mies(13), "");
  EXPECT_EQ(dzien(date{2008, 1, 10}), "czwartek    ");
  EXPECT_EQ(dzien(date{}), std::string(12, ' '));
  EXPECT_EQ(dzien_de(date{}), std::string(12, ' '));
}

TEST(Sdate, WorkingDate) {
  test::test_env env;
  env.rt.vars().set("glob_dzis", date{2011, 1, 1});
  EXPECT_EQ(sdate(env.rt), (date{2011, 1, 1}));
}

// A start in hour 22 or 23 moves to hour 6 and keeps its minutes, so "22:50" plus 0 is "06:50". A
// sum may still end in hour 22, but from 23:00 on, or below midnight, it becomes "06:00": "21:59"
// plus 61 does, plus 60 does not. An unreadable hour starts from 06:00, and minutes of 75 count as
// 0. Early hours such as "03:05" stay.
TEST(NewGodz, WorkingDay) {
  struct row {
    const char* time;
    double minutes;
    const char* want;
  } rows[] = {
      {"08:30", 15, "08:45"},  {"08:30", 30, "09:00"},  {"08:30", 150, "11:00"},
      {"21:30", 120, "06:00"},  // hour 23 is past the working day
      {"23:00", 30, "06:30"},  {"22:50", 0, "06:50"},   {"  :  ", 90, "07:30"},
      {"8 :30", 10, "06:10"},  {"", 30, "06:30"},       {"08:75", 10, "08:10"},
      {"21:59", 60, "22:59"},  {"21:59", 61, "06:00"},  {"21:00", 119, "22:59"},
      {"08:30", 0, "08:30"},   {"10:00", 600, "20:00"}, {"08:30", -45, "07:45"},
      {"00:10", -20, "06:00"}, {"03:05", 0, "03:05"},
  };
  for (const auto& r : rows)
    EXPECT_EQ(new_godz(r.time, r.minutes), r.want) << r.time << " + " << r.minutes;
}

// The second time is taken from the first. 12:55 against 14:00 is 65 minutes late, so the text
// opens with "po terminie" and gives 1 and 5 without a sign. Odd seconds are dropped, and hours
// are not turned into days: 500 days read as 12000 hours. An empty first time gives an empty text.
TEST(DifTime, HoursAndMinutesEitherWay) {
  const datetime t2{date{2008, 1, 10}, 14, 0, 0};
  EXPECT_EQ(dif_time(datetime{date{2008, 1, 10}, 12, 55, 0}, t2),
            "po terminie - godzin: 1 minut: 5");
  EXPECT_EQ(dif_time(datetime{date{2008, 1, 10}, 19, 7, 59}, t2), "godzin: 5 minut: 7");
  EXPECT_EQ(dif_time(t2, t2), "godzin: 0 minut: 0");
  EXPECT_EQ(dif_time(datetime{date{2008, 1, 11}, 1, 0, 0}, datetime{date{2008, 1, 10}, 23, 30, 0}),
            "godzin: 1 minut: 30");
  EXPECT_EQ(dif_time(datetime{date{2009, 5, 24}, 14, 0, 0}, t2), "godzin: 12000 minut: 0");
  EXPECT_EQ(dif_time(datetime{}, t2), "");
}

// The second time minus the first, in hours: 36 seconds are 36/3600, or 0.01. An earlier second
// time gives a negative result, with no wrap past midnight.
TEST(CountGodz, FractionOfHours) {
  EXPECT_DOUBLE_EQ(count_godz(8, 0, 0, 9, 30, 0), 1.5);
  EXPECT_DOUBLE_EQ(count_godz(9, 30, 0, 8, 0, 0), -1.5);
  EXPECT_DOUBLE_EQ(count_godz(0, 0, 0, 0, 0, 36), 0.01);
  EXPECT_DOUBLE_EQ(count_godz(7, 15, 0, 7, 15, 0), 0);
}

// The variable name carries the month in two digits, "kol_01" for 1. Months 0 and 13 fall back to
// kol_bad.
TEST(FunKolMies, MonthColourOrTheBadOne) {
  test::test_env env;
  auto& v = env.rt.vars();
  v.set("kol_01", 255.0);
  v.set("kol_12", 65280.0);
  v.set("kol_bad", 16777215.0);
  EXPECT_EQ(as_number(fun_kol_mies(env.rt, 1)), 255);
  EXPECT_EQ(as_number(fun_kol_mies(env.rt, 12)), 65280);
  EXPECT_EQ(as_number(fun_kol_mies(env.rt, 0)), 16777215);
  EXPECT_EQ(as_number(fun_kol_mies(env.rt, 13)), 16777215);
}

}  // namespace
}  // namespace hlv
