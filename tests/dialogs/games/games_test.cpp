// The biorhythm chart and the affinity bars.
#include "dialogs/games/games.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/test_env.h"

namespace hlv {
namespace {

date days_after(date d, int n) {
  return date::from_days(d.days() + std::chrono::days{n});
}

TEST(Uklad, TheCyclesPeaksTroughsAndZeros) {
  const date birth{1980, 3, 14};
  struct uklad_case {
    int days;
    char cycle;
    double offset;
  };
  const uklad_case cases[] = {
      {7, 'P', -150}, {21, 'P', 150}, {0, 'F', 0}, {0, 'P', 0}, {0, 'I', 0},    {23 * 40, 'F', 0},
      {14, 'P', 0},   {-7, 'P', 150}, {9, 'X', 0}, {5, 'f', 0}, {3300, 'I', 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.days) + c.cycle);
    EXPECT_NEAR(uklad(birth, days_after(birth, c.days), c.cycle), c.offset, 1e-9);
  }
  // A quarter of the physical period, in whole days, lies just short of the peak.
  EXPECT_NEAR(uklad(birth, days_after(birth, 6), 'F'),
              -150 * std::sin(2 * 3.14159265358979 * 6 / 23), 1e-9);
}

struct games_test : ::testing::Test {
  test::test_env env;  // 2026.12.22
  const date today{2026, 12, 22};
};

// The shapes of point i (1..50): its three dots and its tick, after the axis.
const chart_shape& dot_of(const games1& g, int i, int cycle) {
  return g.shapes()[static_cast<std::size_t>(1 + (i - 1) * 4 + cycle)];
}
const chart_shape& tick_of(const games1& g, int i) {
  return g.shapes()[static_cast<std::size_t>(1 + (i - 1) * 4 + 3)];
}

TEST_F(games_test, TheChartOfTodayForSomebodyBornToday) {
  games1 g(env.rt);
  EXPECT_EQ(g.caption(), "Biorytmy");
  EXPECT_EQ(g.birth(), today);
  EXPECT_EQ(g.day(), today);
  ASSERT_EQ(g.shapes().size(), 1u + 50 * 4);
  EXPECT_EQ(g.shapes()[0],
            (chart_shape{chart_shape::kind::rectangle, 0, 160, chart_width, 2, {0, 0, 0}}));
  for (int i = 1; i <= 50; ++i) {
    SCOPED_TRACE(i);
    const chart_shape& tick = tick_of(g, i);
    if (i == 20)  // the day itself
      EXPECT_EQ(tick, (chart_shape{chart_shape::kind::rectangle, 400, 130, 3, 60, {0, 0, 0}}));
    else
      EXPECT_EQ(tick, (chart_shape{chart_shape::kind::rectangle, 20 * i, 155, 1, 10, {0, 0, 0}}));
  }
  // On the birth date all three dots sit on the axis, in their colours.
  EXPECT_EQ(dot_of(g, 20, 0), (chart_shape{chart_shape::kind::dot, 400, 160, 8, 8, {0, 255, 0}}));
  EXPECT_EQ(dot_of(g, 20, 1), (chart_shape{chart_shape::kind::dot, 400, 160, 8, 8, {0, 0, 255}}));
  EXPECT_EQ(dot_of(g, 20, 2), (chart_shape{chart_shape::kind::dot, 400, 160, 8, 8, {255, 0, 0}}));
  // Seven days on the psychic dot is at its highest, three weeks on at its lowest.
  EXPECT_EQ(dot_of(g, 27, 1).top, 10);
  EXPECT_EQ(dot_of(g, 41, 1).top, 310);
}

TEST_F(games_test, DatesThatMakeNoSenseLeaveTheChartAsItWas) {
  games1 g(env.rt);
  g.set_birth(date{1990, 5, 1});
  g.set_day(date{2026, 6, 1});
  const auto drawn = g.shapes();
  ASSERT_NE(drawn, games1(env.rt).shapes());
  struct date_case {
    date birth, day;
    bool redraws;
  };
  const date_case cases[] = {
      {days_after(today, 1), today, false},          // born tomorrow
      {date{1990, 5, 1}, date{1990, 4, 30}, false},  // a day before the birth
      {date{1410, 7, 15}, date{2000, 1, 1}, false},
      {date{1410, 7, 16}, date{2000, 1, 1}, true},
      {date{1990, 5, 1}, date{2099, 12, 31}, false},
      {date{1990, 5, 1}, date{2099, 12, 30}, true},
      {date{1990, 5, 1}, date{}, false},  // a date box cleared
      {today, today, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(dtoc(c.birth) + " " + dtoc(c.day));
    games1 h(env.rt);
    h.set_birth(date{1990, 5, 1});
    h.set_day(date{2026, 6, 1});
    h.set_birth(c.birth);
    h.set_day(c.day);
    games1 expected(env.rt);
    if (c.redraws) expected.draw_bio(c.birth, c.day);
    EXPECT_EQ(h.shapes(), c.redraws ? expected.shapes() : drawn);
    EXPECT_EQ(h.birth(), c.birth);  // the boxes hold what was typed
  }
}

TEST_F(games_test, AffinityAtTheStartAndForEqualBirthDates) {
  games2 g(env.rt);
  EXPECT_EQ(g.caption(), "Powinowactwa");
  EXPECT_EQ(g.first(), days_after(today, -10));
  EXPECT_EQ(g.second(), days_after(today, -20));
  const auto& b = g.bars();
  EXPECT_EQ(b[0].label, "Cykl fizyczny -  13 %");
  EXPECT_EQ(b[0].width, 122);
  EXPECT_EQ(b[1].label, "Cykl psychiczny -  29 %");
  EXPECT_EQ(b[1].width, 267);
  EXPECT_EQ(b[2].label, "Cykl intelektualny -  39 %");
  EXPECT_EQ(b[2].width, 369);
  EXPECT_EQ(b[0].colour, (rgb_color{0, 255, 0}));
  EXPECT_EQ(b[1].colour, (rgb_color{0, 0, 255}));
  EXPECT_EQ(b[2].colour, (rgb_color{255, 0, 0}));
  EXPECT_EQ(b[1].note,
            "Zgodność cykli psychicznych oznacza potencjalną możliwość dobrego rozumienia siebie "
            "nawzajem");

  g.set_first(date{1975, 8, 3});
  g.set_second(date{1975, 8, 3});
  for (const auto& bar : g.bars()) {
    EXPECT_EQ(bar.label.substr(bar.label.size() - 8), " - 100 %");
    EXPECT_EQ(bar.width, 936);
  }
  // A birth in the future changes nothing.
  g.set_second(days_after(today, 1));
  for (const auto& bar : g.bars()) EXPECT_EQ(bar.width, 936);
}

TEST(Affinity, TheDistanceOfThePhasesGoesRoundThePeriod) {
  const date today{2026, 12, 22};
  struct affinity_case {
    int first_days, second_days, period;
    double percent;
  };
  const affinity_case cases[] = {
      {0, 14, 28, 0},                      // opposite phases
      {2, 22, 23, 100 - 3 / 11.5 * 100},   // across the start of the period
      {1, 11, 23, 100 - 10 / 11.5 * 100},  // both in its first half
      {13, 20, 23, 100 - 7 / 11.5 * 100},  // both in its second half
      {10, 13, 23, 100 - 3 / 11.5 * 100},  // across its middle
      {5, 5 + 33 * 7, 33, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first_days) + "/" + std::to_string(c.second_days));
    EXPECT_NEAR(affinity(days_after(today, -c.first_days), days_after(today, -c.second_days), today,
                         c.period),
                c.percent, 1e-9);
  }
}

}  // namespace
}  // namespace hlv
