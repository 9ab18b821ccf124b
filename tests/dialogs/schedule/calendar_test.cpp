// The month records of the schedules: the company's default month, the copies for employees
// and workstations, and the months that are not there.
#include "dialogs/schedule/calendar.h"

#include <gtest/gtest.h>

#include "family/tables/table_errors.h"
#include "support/message_matcher.h"
#include "support/schedule_env.h"
#include "support/table_fixture.h"

namespace hlv {
namespace {

using test::schedule_env;

// The holidays come before the weekday: 1 May 2008 is a Thursday and 26 December 2026 a Saturday,
// yet both must read S with no hours. A Saturday that is no holiday shows W with the short hours,
// a plain weekday R with the full ones.
TEST(Calendar, TheCompanyMonthFollowsTheWeekAndTheHolidays) {
  schedule_env env;
  ASSERT_TRUE(dod_kal_m(env.rt, 2008, 5, "F", 0));
  struct want {
    unsigned day;
    const char* is;
  };
  for (want w : {want{1, "S 00:00-00:00"},  // Thursday, a holiday
                 {2, "R 08:00-16:00"},      // Friday
                 {3, "S 00:00-00:00"},      // Saturday, a holiday
                 {4, "S 00:00-00:00"},      // Sunday
                 {10, "W 10:00-14:00"},     // Saturday
                 {31, "W 10:00-14:00"}})    // the 31st is set: May has 31 days
    EXPECT_EQ(env.day_of(date{2008, 5, w.day}), w.is) << w.day;
  ASSERT_TRUE(dod_kal_m(env.rt, 2026, 12, "F", 0));
  EXPECT_EQ(env.day_of(date{2026, 12, 24}), "R 08:00-16:00");
  EXPECT_EQ(env.day_of(date{2026, 12, 25}), "S 00:00-00:00");
  EXPECT_EQ(env.day_of(date{2026, 12, 26}), "S 00:00-00:00");  // a Saturday, a holiday
  ASSERT_TRUE(dod_kal_m(env.rt, 2027, 1, "F", 0));
  EXPECT_EQ(env.day_of(date{2027, 1, 1}), "S 00:00-00:00");
  ASSERT_TRUE(dod_kal_m(env.rt, 2026, 11, "F", 0));
  EXPECT_EQ(env.day_of(date{2026, 11, 1}), "S 00:00-00:00");
  EXPECT_EQ(env.day_of(date{2026, 11, 30}), "R 08:00-16:00");
  // November has 30 days but the record has a field for a 31st, which must stay blank. The read
  // names no month, so it depends on November still being the current record.
  EXPECT_EQ(env.day->text("d_31"), " ");
}

TEST(Calendar, FebruaryHasTheDaysOfItsYear) {
  schedule_env env;
  ASSERT_TRUE(dod_kal_m(env.rt, 2024, 2, "F", 0));
  EXPECT_EQ(env.day_of(date{2024, 2, 29}), "R 08:00-16:00");  // Thursday
  // One character for the kind and five for each hour make 1 + 5 + 5 = 11 blanks, so neither kind
  // nor hours are filled past the 29th.
  EXPECT_EQ(env.day->text("d_30") + env.day->text("od_30") + env.day->text("do_31"),
            std::string(11, ' '));
  ASSERT_TRUE(dod_kal_m(env.rt, 2026, 2, "F", 0));
  EXPECT_EQ(env.day_of(date{2026, 2, 28}), "W 10:00-14:00");
  EXPECT_EQ(env.day->text("d_29"), " ");
}

TEST(Calendar, AnEmployeesMonthIsACopyOfTheCompanyMonthMadeFirstWhenMissing) {
  schedule_env env;
  // Another table is selected first so that the check after the call can show that the selection
  // is put back.
  env.rt.tables().select(prac_alias);
  ASSERT_TRUE(dod_kal_m(env.rt, 2026, 12, "P", 101));
  EXPECT_EQ(env.rt.tables().current(), env.prac);
  // One call gives two records: the company's December was missing and had to be made before it
  // could be copied.
  EXPECT_EQ(env.day->reccount(), 2);
  EXPECT_EQ(env.day_of(date{2026, 12, 25}, "P", 101), "S 00:00-00:00");
  EXPECT_EQ(env.day_of(date{2026, 12, 28}, "P", 101), "R 08:00-16:00");
  EXPECT_EQ(env.day->text("typ_graf"), "P");
  EXPECT_EQ(env.day->number("kod"), 101);
  // The month exists: neither a second call nor a changed company month touches it.
  ASSERT_TRUE(find_month(*env.day, 2026, 12, "F", 0));
  // Only the kind changes here, so W with 08:00-16:00 is a pair the default month does not give.
  // Where it turns up later, it was copied from this record.
  ASSERT_TRUE(env.day->replace("d_28", std::string("W")));
  ASSERT_TRUE(dod_kal_m(env.rt, 2026, 12, "P", 101));
  ASSERT_TRUE(dod_kal_m(env.rt, 2026, 12, "M", 7));
  EXPECT_EQ(env.day->reccount(), 3);
  EXPECT_EQ(env.day_of(date{2026, 12, 28}, "P", 101), "R 08:00-16:00");
  EXPECT_EQ(env.day_of(date{2026, 12, 28}, "M", 7), "W 08:00-16:00");
}

TEST(Calendar, WithoutACalendarNothingIsDoneAndAnImpossibleMonthIsRefused) {
  schedule_env env;
  EXPECT_FALSE(dod_kal_m(env.rt, 2026, 13, "F", 0));
  EXPECT_FALSE(dod_kal_m(env.rt, 2026, 0, "P", 101));
  EXPECT_EQ(env.day->reccount(), 0);
  // With the table closed there is nothing to write to, yet the result is true. A false result is
  // left for a refused month or a record that could not be made.
  env.rt.tables().close(day_alias);
  EXPECT_TRUE(dod_kal_m(env.rt, 2026, 12, "P", 101));
}

TEST(Calendar, ACalendarLockedByAnotherWorkstationGivesNoMonthAndNoHalfRecord) {
  schedule_env env;
  test::other_user other(env);
  ASSERT_TRUE(other.rt.tables().open("day", {}));
  ASSERT_TRUE(other.rt.tables().find("day")->lock_table());
  EXPECT_FALSE(dod_kal_m(env.rt, 2026, 12, "P", 101));
  ASSERT_EQ(env.ui.messages().size(), 1u);
  EXPECT_THAT(env.ui.messages()[0], test::is_message({.text = ::testing::HasSubstr("2026.12")}));
  other.rt.tables().find("day")->unlock();
  EXPECT_EQ(env.day->reccount(), 0);
  EXPECT_TRUE(dod_kal_m(env.rt, 2026, 12, "P", 101));
  EXPECT_EQ(env.day->reccount(), 2);
}

// The key has fixed widths: four for the year, two for the month, one for the type and eight for
// the owner, 15 in all. Numbers are padded with blanks on the left, so May is " 5" and sorts
// before "12".
TEST(Calendar, TheKeyOfAMonth) {
  EXPECT_EQ(calendar_key(2026, 5, "P", 101), "2026 5P     101");
  EXPECT_EQ(calendar_key(2026, 12, "F", 0), "202612F       0");
}

}  // namespace
}  // namespace hlv
