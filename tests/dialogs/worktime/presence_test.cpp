// The presence register: which steps of an employee's day are allowed, what the day list
// shows, and a register that another workstation keeps locked.
#include "dialogs/worktime/presence.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/message_matcher.h"
#include "support/table_fixture.h"
#include "support/worktime_env.h"

namespace hlv {
namespace {

using test::worktime_env;
using ::testing::ElementsAre;

// One attempt at the terminal: the time of day, who, the direction ("I" in, "O" out), and the
// expected result with its reason, which is empty when the step is registered.
struct step {
  int h, m, s;
  const char* user;
  const char* dir;
  registration want;
  const char* reason;
};

// Sets the clock and registers each step in turn in the same register. Every step is judged
// against those registered before it, so the order of the list matters, and a second call on the
// same env continues the same history.
void run(worktime_env& env, const std::vector<step>& steps, date day = date{2026, 12, 22}) {
  for (const step& st : steps) {
    env.at(st.h, st.m, st.s, day);
    registration_outcome r = env.reg(st.user, st.dir);
    SCOPED_TRACE(testing::Message()
                 << st.h << ":" << st.m << ":" << st.s << " " << st.user << " " << st.dir);
    EXPECT_EQ(r.result, st.want);
    EXPECT_EQ(r.reason, st.reason);
  }
}

TEST(Presence, AnEmployeesDayAlternatesInAndOutAMinuteApart) {
  worktime_env env;
  // After the arrival at 7:00:05, the tries at 7:00:50 and 7:00:59 are 45 and 54 seconds later and
  // fail on the minute, whatever their direction. At 7:01:05 exactly 60 seconds have passed, so
  // the second "I" is refused for its direction instead.
  run(env, {
               {7, 0, 0, "ADAM", "O", registration::refused, out_before_in},
               {7, 0, 5, "ADAM", "I", registration::registered, ""},
               {7, 0, 50, "ADAM", "I", registration::refused, within_a_minute},
               {7, 0, 59, "ADAM", "O", registration::refused, within_a_minute},
               {7, 1, 5, "ADAM", "I", registration::refused, in_after_in},
               {7, 1, 5, "EWA", "I", registration::registered, ""},  // others are apart
               {12, 0, 0, "ADAM", "O", registration::registered, ""},
               {12, 30, 0, "ADAM", "O", registration::refused, out_before_in},
               {12, 31, 0, "ADAM", "I", registration::registered, ""},
           });
  env.at(13, 0, 0);
  // Only the four registered steps appear, in time order, each on a row of its own with either an
  // arrival or a departure.
  EXPECT_THAT(ref_ob(env.rt), ElementsAre(test::day_row_is("Adam Nowak", "07:00:05", ""),
                                          test::day_row_is("Ewa Kowalska", "07:01:05", ""),
                                          test::day_row_is("Adam Nowak", "", "12:00:00"),
                                          test::day_row_is("Adam Nowak", "12:31:00", "")));
  EXPECT_EQ(env.rt.vars().number("lp_time"), 4);
  // Rows and columns count from 1: the third row is Adam's departure, and the third column holds
  // the time out.
  EXPECT_EQ(as_text(env.rt.vars().cell("tb_time", 3, 3)), "12:00:00");
}

TEST(Presence, ARegistrationOfTheEveningBeforeDoesNotCountAcrossMidnight) {
  worktime_env env;
  date leap{2024, 2, 29}, next{2024, 3, 1};
  run(env, {{23, 59, 30, "ADAM", "I", registration::registered, ""}}, leap);
  // Half a minute later it is another day: out is refused for the direction, not the minute,
  // and in is the first step of the new day.
  run(env,
      {{0, 0, 0, "ADAM", "O", registration::refused, out_before_in},
       {0, 0, 10, "ADAM", "I", registration::registered, ""}},
      next);
  EXPECT_THAT(ref_ob(env.rt), ElementsAre(test::day_row_is("Adam Nowak", "00:00:10", "")));
  // The list follows the clock's day, so turning the clock back shows the evening's arrival again.
  env.at(23, 59, 59, leap);
  EXPECT_THAT(ref_ob(env.rt), ElementsAre(test::day_row_is("Adam Nowak", "23:59:30", "")));
  env.at(8, 0, 0, date{2024, 3, 2});
  EXPECT_TRUE(ref_ob(env.rt).empty());
  // A day without registrations must also reset the count, or the one from the previous list would
  // remain.
  EXPECT_EQ(env.rt.vars().number("lp_time"), 0);
}

TEST(Presence, NobodySignedInRegistersNothing) {
  worktime_env env;
  EXPECT_EQ(env.reg("", "I").result, registration::nobody);
  EXPECT_EQ(open_lob(env.rt)->reccount(), 0);
}

TEST(Presence, AnIdentifierNoLongerInTheUserTableShowsABlankName) {
  worktime_env env;
  env.at(8, 0, 0);
  // GONE is registered although no such user exists. Only the list notices: its name is the single
  // blank between an empty first and last name.
  env.reg("GONE", "I");
  env.reg("OLA", "I");
  EXPECT_THAT(ref_ob(env.rt), ElementsAre(test::day_row_is(" ", "08:00:00", ""),
                                          test::day_row_is("Ola Zając", "08:00:00", "")));
}

TEST(Presence, ARegisterLockedByAnotherWorkstationLosesNothing) {
  worktime_env env;
  env.at(8, 0, 0);
  ASSERT_EQ(env.reg("ADAM", "I").result, registration::registered);
  test::other_user other(env);
  table& theirs = other.open_at(lob_name, 1);
  ASSERT_TRUE(theirs.lock_table());
  env.at(12, 0, 0);
  EXPECT_EQ(env.reg("ADAM", "O").result, registration::failed);
  ASSERT_EQ(env.ui.messages().size(), 1u);
  EXPECT_THAT(env.ui.messages()[0],
              test::is_message({.text = ::testing::HasSubstr("zajęty przez inne stanowisko")}));
  EXPECT_EQ(open_lob(env.rt)->reccount(), 1);
  theirs.unlock();
  EXPECT_EQ(env.reg("ADAM", "O").result, registration::registered);
  EXPECT_EQ(open_lob(env.rt)->reccount(), 2);
}

TEST(Presence, TheCallersTableAndOrderStay) {
  worktime_env env;
  table* lob = open_lob(env.rt);
  // Order 0 and the user table as the current one are what the caller left. Registering and
  // listing both work on the register, and have to put back both settings.
  lob->set_order(0);
  env.rt.tables().select(kody_alias);
  env.at(8, 0, 0);
  env.reg("ADAM", "I");
  ref_ob(env.rt);
  EXPECT_EQ(lob->order(), 0);
  EXPECT_EQ(env.rt.tables().current(), kody_table(env.rt));
}

}  // namespace
}  // namespace hlv
