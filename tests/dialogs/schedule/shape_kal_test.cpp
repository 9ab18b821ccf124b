// The day cells of a calendar month and the month screen that places them: what a click, a
// right click and a double click do, in the modules and modes that change it.
#include "dialogs/schedule/shape_kal.h"

#include <gtest/gtest.h>

#include "support/schedule_env.h"

namespace hlv {
namespace {

using test::schedule_env;
using test::scripted_schedule;

// Plays the form that asked for a date and keeps what the calendar hands to it.
struct date_box : date_form {
  date got;
  void set_pole_data(const date& d) override { got = d; }
};

// Four tasks, numbered by the order they are added, surround one search. On the 23rd the employee
// 101 has a closed task before the open one, and another employee has a new task between them, so
// taking the first match by date or by employee gives the wrong record.
struct cell_fixture : ::testing::Test {
  explicit cell_fixture(std::string module = "WKS") : env(std::move(module)) {
    env.rt.vars().set("has_prac", 101.0);
    auto task = [&](date due, double who, const char* status) {
      EXPECT_TRUE(env.crm->append({{"termin", due},
                                   {"pracownik", who},
                                   {"status", std::string(status)},
                                   {"time_rej", datetime{date{2026, 12, 1}, 8, 0, 0}}}));
    };
    task(date{2026, 12, 23}, 101, "OLD");  // 1
    task(date{2026, 12, 23}, 102, "NEW");  // 2
    task(date{2026, 12, 23}, 101, "AKT");  // 3
    task(date{2026, 12, 24}, 101, "OLD");  // 4
  }
  // Opens December 2026 for employee 101. The zwrot value chooses the mode, where "D" is date
  // picking, and prd is the form that a double click reports to, if there is one.
  kal_mies month(std::string zwrot = {}, date_form* prd = nullptr) {
    kal_mies m(env.rt, screens, "P", 101, date{2026, 12, 1}, std::move(zwrot), prd);
    m.open();
    return m;
  }
  schedule_env env;
  scripted_schedule screens;
};

// A cell's index is the day less one, and the first weekday shifts the grid. December 2026 starts
// in column 1, so the 7th falls at 1 + 6 = 7, which is row 1, column 0, and the 31st at 1 + 30 =
// 31, which is row 4.
TEST_F(cell_fixture, TheMonthPlacesADayCellOnEachDayMondayFirst) {
  kal_mies m = month();
  EXPECT_EQ(m.caption(), "Kalendarz: GRUDZIEŃ 2026 - pracownik 101");
  ASSERT_EQ(m.cells().size(), 31u);
  EXPECT_EQ(m.cells()[0].column, 1);  // 1 December 2026 is a Tuesday
  EXPECT_EQ(m.cells()[0].row, 0);
  EXPECT_EQ(m.cells()[6].column, 0);  // the 7th, a Monday, opens the second week
  EXPECT_EQ(m.cells()[6].row, 1);
  EXPECT_EQ(m.cells()[30].row, 4);
  EXPECT_EQ(m.cells()[24].kind, "S");
  EXPECT_EQ(m.cells()[24].colour, calendar_holiday);
  EXPECT_EQ(m.cells()[21].hours, "08:00-16:00");
  EXPECT_EQ(m.cells()[18].hours, "10:00-14:00");  // a Saturday
  // Showing the month made the employee's month, from the company's.
  EXPECT_EQ(env.day->reccount(), 2);
  m.next_month();
  EXPECT_EQ(m.caption(), "Kalendarz: STYCZEŃ 2027 - pracownik 101");
  EXPECT_EQ(m.cells()[0].column, 4);  // a Friday, and a holiday
  EXPECT_EQ(m.cells()[0].kind, "S");
  // Two steps back from January 2027 must pass through December into the earlier year and end in
  // November 2026.
  m.previous_month();
  m.previous_month();
  EXPECT_EQ(m.year(), 2026);
  EXPECT_EQ(m.month(), 11);
}

// An open task is preferred to a closed one, so the 23rd gives record 3 although record 1 comes
// first. A closed task is shown only when the day has no open one, and a day without tasks still
// opens the form, with record 0.
TEST_F(cell_fixture, AClickOpensTheDaysOpenTaskOfTheSignedInEmployee) {
  kal_mies m = month();
  m.click(22);  // the 23rd
  EXPECT_EQ(screens.crm_shown, 1);
  EXPECT_EQ(screens.crm_record, 3);
  EXPECT_EQ(env.rt.vars().date("glob_data"), (date{2026, 12, 23}));
  EXPECT_FALSE(m.closed());
  m.click(23);  // only a closed task that day: it shows
  EXPECT_EQ(screens.crm_record, 4);
  m.click(0);  // none
  EXPECT_EQ(screens.crm_record, 0);
}

TEST_F(cell_fixture, InTheDatePickingModeAClickClosesTheCalendar) {
  kal_mies m = month("D");
  m.click(30);
  EXPECT_EQ(screens.crm_shown, 0);
  EXPECT_TRUE(m.closed());
  EXPECT_EQ(env.rt.vars().date("glob_data"), (date{2026, 12, 31}));
}

TEST_F(cell_fixture, ADoubleClickHandsTheDateToTheRegisteredForm) {
  date_box box;
  kal_mies m = month({}, &box);
  m.double_click(28);
  EXPECT_EQ(box.got, (date{2026, 12, 29}));
  EXPECT_EQ(env.rt.vars().date("glob_data"), (date{2026, 12, 29}));
  EXPECT_TRUE(m.closed());
  // Without a registered form there is nobody to hand the date to, but the calendar closes all the
  // same.
  kal_mies alone = month();
  alone.double_click(0);
  EXPECT_TRUE(alone.closed());
}

TEST_F(cell_fixture, ARightClickOpensTheDaySchedulesFormForTheShownSchedule) {
  kal_mies m = month();
  // The callback runs while the schedule form is shown, so it has to be set before the right
  // click. Saving with nothing changed writes the form's own proposal for a Sunday, the S checked
  // at the end.
  screens.on_graf = [](graf_dnia& f) {
    EXPECT_EQ(f.caption(), "GRAFIK - pracownik: (101)   Marek  Wiśniewski - mechanik");
    EXPECT_EQ(f.day_label().substr(0, 10), "2026.12.27");
    f.save();
  };
  m.right_click(26);
  EXPECT_EQ(screens.graf_shown, 1);
  EXPECT_TRUE(m.closed());
  EXPECT_EQ(env.day_of(date{2026, 12, 27}, "P", 101), "S 00:00-00:00");
}

// The module is passed down to the constructor of env, so it is already known when the tables and
// variables are set up.
struct personnel_cells : cell_fixture {
  personnel_cells() : cell_fixture("PRS") {}
};

TEST_F(personnel_cells, InThePersonnelModuleAClickDoesNothing) {
  kal_mies m = month("D");
  // A date that no cell of this month has makes it visible that the click left glob_data alone.
  // The calendar is in date picking mode, where a click in the other module would have set the
  // date and closed it.
  env.rt.vars().set("glob_data", date{2026, 1, 1});
  m.click(22);
  EXPECT_EQ(screens.crm_shown, 0);
  EXPECT_FALSE(m.closed());
  EXPECT_EQ(env.rt.vars().date("glob_data"), (date{2026, 1, 1}));
  m.double_click(22);
  EXPECT_TRUE(m.closed());
}

// The cell takes its date from the first ten characters of the comment, 2024.02.29, and ignores
// the rest. It works before the month is opened, since the text alone is enough.
TEST(ShapeKal, TheCellsDateIsTheStartOfItsComment) {
  schedule_env env;
  scripted_schedule screens;
  kal_mies m(env.rt, screens, "F", 0, date{2024, 2, 1});
  shape_kal cell(env.rt, m, screens, "2024.02.29 R");
  EXPECT_EQ(cell.day(), (date{2024, 2, 29}));
  m.open();
  EXPECT_EQ(m.cells().size(), 29u);
}

}  // namespace
}  // namespace hlv
