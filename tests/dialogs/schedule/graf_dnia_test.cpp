// The day schedule form: its caption by schedule type, what it proposes for the day it opens
// on, and the days "Zapisz" writes.
#include "dialogs/schedule/graf_dnia.h"

#include <gtest/gtest.h>

#include "family/program/installation.h"
#include "support/message_matcher.h"
#include "support/schedule_env.h"
#include "support/table_fixture.h"

namespace hlv {
namespace {

using test::schedule_env;

// A day of a month record that nothing has set.
const std::string unset_day = "       -     ";

// An owner that is not in its table still gets a caption: the code stays in brackets and the names
// are empty, which leaves the bare separators, as for 999 and 8.
TEST(GrafDnia, TheCaptionNamesTheCompanyTheEmployeeOrTheWorkstation) {
  schedule_env env;
  set_company_lines(env.rt, {"Auto-Serwis Demo", "ul. Łąkowa 5", "00-950 Warszawa"});
  struct row {
    const char* type;
    staff_code owner;
    const char* caption;
  };
  for (row r : {row{"F", 0, "GRAFIK - firma: Auto-Serwis Demo ul. Łąkowa 5 00-950 Warszawa"},
                {"P", 101, "GRAFIK - pracownik: (101)   Marek  Wiśniewski - mechanik"},
                {"P", 999, "GRAFIK - pracownik: (999)      - "},
                {"M", 7, "GRAFIK - stanowisko: (7)   Podnośnik 2 MS0007"},
                {"M", 8, "GRAFIK - stanowisko: (8)    "}}) {
    graf_dnia form(env.rt, date{2026, 12, 23}, r.type, r.owner);
    form.open();
    EXPECT_EQ(form.caption(), r.caption);
  }
  // A closed employee table must give the same result as an unknown code: 101 now has the empty
  // names that 999 had above.
  env.rt.tables().close(prac_alias);
  graf_dnia form(env.rt, date{2026, 12, 23}, "P", 101);
  form.open();
  EXPECT_EQ(form.caption(), "GRAFIK - pracownik: (101)      - ");
}

// 27 December 2026 is a Sunday. The proposal is then one day, of the holiday kind, with only
// weekday 6 ticked, as the weekdays count from Monday as 0.
TEST(GrafDnia, OnASundayItProposesThatHolidayAlone) {
  schedule_env env;
  graf_dnia form(env.rt, date{2026, 12, 27}, "P", 101);
  form.open();
  EXPECT_EQ(form.day_label(), "2026.12.27 - niedziela   ");
  EXPECT_EQ(form.kind(), graf_dnia::day_kind::holiday);
  EXPECT_EQ(form.count(), 1);
  for (int wd = 0; wd < 7; ++wd) EXPECT_EQ(form.weekday(wd), wd == 6) << wd;
  EXPECT_EQ(form.from(), "00:00");
  form.save();
  EXPECT_TRUE(form.closed());
  EXPECT_EQ(env.rt.vars().number("glob_kal"), 1);
  EXPECT_EQ(env.day_of(date{2026, 12, 27}, "P", 101), "S 00:00-00:00");
  // A month the form creates has only the days it wrote.
  EXPECT_EQ(env.day_of(date{2026, 12, 28}, "P", 101), unset_day);
}

TEST(GrafDnia, ThirtyWeekdaysFromAWednesdayReachIntoTheNextMonth) {
  schedule_env env;
  // The company month is made first and the hours of the 16th are then changed, so that the
  // proposal can be told apart from the default 08:00-16:00.
  ASSERT_TRUE(dod_kal_m(env.rt, 2026, 12, "F", 0));
  ASSERT_TRUE(find_month(*env.day, 2026, 12, "F", 0));
  ASSERT_TRUE(env.day->replace({{"od_16", std::string("07:00")}, {"do_16", std::string("15:00")}}));
  graf_dnia form(env.rt, date{2026, 12, 16}, "F", 0);
  form.open();
  EXPECT_EQ(form.kind(), graf_dnia::day_kind::working);
  // The count is in calendar days, not in days written: 16 to 31 December are 16 of them and 1 to
  // 14 January the other 14. Days whose weekday is not ticked use up the count but are left alone.
  EXPECT_EQ(form.count(), 30);
  EXPECT_EQ(form.from(), "07:00");  // the day's hours as the month has them
  EXPECT_EQ(form.to(), "15:00");
  for (int wd = 0; wd < 5; ++wd) form.set_weekday(wd, true);
  // Hours can be typed without the colon, so 0630 is stored as 06:30. The end typed as 24:30 lies
  // past the day and is stored as 23:59.
  form.set_from("0630");
  form.set_to("24:30");
  form.save();
  ASSERT_TRUE(form.closed());
  EXPECT_EQ(env.day_of(date{2026, 12, 16}), "R 06:30-23:59");
  EXPECT_EQ(env.day_of(date{2026, 12, 25}), "R 06:30-23:59");  // a Friday in the run
  EXPECT_EQ(env.day_of(date{2026, 12, 19}), "W 10:00-14:00");  // the weekend stays
  EXPECT_EQ(env.day_of(date{2026, 12, 20}), "S 00:00-00:00");
  EXPECT_EQ(env.day_of(date{2026, 12, 15}), "R 08:00-16:00");  // before the run
  // January's record is made with the days of the run alone; the 14th is the thirtieth day.
  EXPECT_EQ(env.day_of(date{2027, 1, 14}), "R 06:30-23:59");
  // 1 January is a Friday and a holiday, but the form writes the chosen kind by weekday alone, as
  // it does on 25 December.
  EXPECT_EQ(env.day_of(date{2027, 1, 1}), "R 06:30-23:59");
  EXPECT_EQ(env.day_of(date{2027, 1, 2}), unset_day);
  EXPECT_EQ(env.day_of(date{2027, 1, 15}), unset_day);
}

// A start that is left blank becomes 00:00, and an end is kept between 00:01 and 23:59. Each
// function sees only its own value, so an end of 00:00 becomes 00:01 even beside a start of 08:00.
TEST(GrafDnia, HoursTypedPartlyOrBeyondTheDayAreBroughtIntoIt) {
  struct row {
    const char *from, *to, *start, *end;
  };
  for (row r : {row{"", "", "00:00", "00:01"},
                {"  :  ", "  :  ", "00:00", "00:01"},
                {"08:00", "24:30", "08:00", "23:59"},
                {"08:00", "00:00", "08:00", "00:01"},
                {"12:15", "12:45", "12:15", "12:45"}}) {
    EXPECT_EQ(start_hour(r.from), r.start) << r.from;
    EXPECT_EQ(end_hour(r.to), r.end) << r.to;
  }
}

TEST(GrafDnia, DaysOffAndHolidaysHaveNoHoursAndEscapeSavesNothing) {
  schedule_env env;
  graf_dnia form(env.rt, date{2024, 2, 29}, "M", 7);
  form.open();
  form.set_kind(graf_dnia::day_kind::day_off);
  form.set_count(1);
  // The hour is typed after the kind was set to a day off, so it is the saving that must drop it
  // and write 00:00-00:00.
  form.set_from("0800");
  form.save();
  EXPECT_EQ(env.day_of(date{2024, 2, 29}, "M", 7), "W 00:00-00:00");
  graf_dnia other(env.rt, date{2024, 3, 1}, "M", 7);
  other.open();
  other.cancel();
  EXPECT_TRUE(other.closed());
  // A bare dash is what day_of gives when there is no record for the month, unlike unset_day,
  // which is a record with blank fields. Cancelling must therefore not have made March.
  EXPECT_EQ(env.day_of(date{2024, 3, 1}, "M", 7), "-");
  // The count is held between 1 and 99, whatever is typed: 0 becomes 1 and 150 becomes 99.
  other.set_count(0);
  EXPECT_EQ(other.count(), 1);
  other.set_count(150);
  EXPECT_EQ(other.count(), 99);
}

TEST(GrafDnia, AMonthHeldByAnotherWorkstationStopsTheSavingWithAMessage) {
  schedule_env env;
  ASSERT_TRUE(dod_kal_m(env.rt, 2026, 12, "F", 0));
  test::other_user other(env);
  // Record 1 is the company's December, the only one made so far. Locking it blocks the write to
  // an existing month, not the adding of a new one.
  table& theirs = other.open_at("day", 1);
  ASSERT_TRUE(theirs.lock_record());
  graf_dnia form(env.rt, date{2026, 12, 28}, "F", 0);
  form.open();
  form.set_count(1);
  form.set_kind(graf_dnia::day_kind::holiday);
  form.save();
  // The form stays open after the failure, which lets the same form save again once the record is
  // free. Until then the 28th keeps its default hours.
  EXPECT_FALSE(form.closed());
  ASSERT_EQ(env.ui.messages().size(), 1u);
  EXPECT_THAT(env.ui.messages()[0], test::is_message({.text = ::testing::HasSubstr("2026.12.28")}));
  EXPECT_EQ(env.day_of(date{2026, 12, 28}), "R 08:00-16:00");
  theirs.unlock();
  form.save();
  EXPECT_TRUE(form.closed());
  EXPECT_EQ(env.day_of(date{2026, 12, 28}), "S 00:00-00:00");
}

}  // namespace
}  // namespace hlv
