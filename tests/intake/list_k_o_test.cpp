/*
 * Exercises the checklist screen against the table variable tb_wyn, which holds the marks between
 * openings. Activation reads the table into the screen, taps change only the screen's own marks,
 * and done() writes them back and closes. close_box() closes without writing, so the table keeps
 * what it had. Taps therefore belong between activation and done(), and the tests judge the
 * outcome both from the rows on screen and from the table loaded afterwards.
 */
#include "intake/list_k_o.h"

#include <gtest/gtest.h>

#include "support/test_env.h"
#include "workshop/connection.h"

namespace hlv {
namespace {

using col = checklist_column;
using sign = checklist_sign;

// The screen member is built before this constructor's body runs, so it exists before tb_wyn does.
// That works because the table is read at activation, which also lets a test alter the variables
// first.
struct checklist_env : test::test_env {
  checklist_env() {
    create_connection(rt);
    // One row for each of the 14 items, with state in column 1 and consent in column 2; zero means
    // not marked.
    rt.vars().set("tb_wyn", array(14, 2, 0.0));
  }
  list_k_o screen{rt};
};

// Counts lit signs over 14 items, two columns and two signs, 56 in all. A pair showing both plus
// and minus would count twice, so an exact total also rules out stray selections.
int selected_count(const list_k_o& s) {
  int n = 0;
  for (int i = 1; i <= 14; ++i)
    for (col c : {col::state, col::consent})
      for (sign g : {sign::plus, sign::minus}) n += s.selected(i, c, g);
  return n;
}

TEST(Checklist, ScreenTextsItemsAndGroups) {
  checklist_env env;
  env.screen.activate();
  const list_k_o& s = env.screen;
  EXPECT_EQ(s.caption(), "Karta aktywnego przyjęcia");
  EXPECT_EQ(s.state_heading(), "STAN");
  EXPECT_EQ(s.consent_heading(), "ZGODA KLIENTA");
  EXPECT_EQ(s.done_caption(), "GOTOWE");
  EXPECT_STREQ(list_k_o::sign_caption(sign::plus), "+");
  EXPECT_STREQ(list_k_o::sign_caption(sign::minus), "-");
  ASSERT_EQ(s.rows().size(), 14u);
  EXPECT_EQ(s.rows()[0].number, "1.");
  EXPECT_EQ(s.rows()[0].caption, "oświetlenie wewnętrzne");
  EXPECT_EQ(s.rows()[1].caption,
            "sprawdz.działania sygn.dźwiękowego, nawiewy, wycieraczki, spryskiwacz, radio");
  EXPECT_EQ(s.rows()[7].caption, "koło zapasowe - stan / ciśnienie");
  EXPECT_EQ(s.rows()[13].number, "14.");
  EXPECT_EQ(s.rows()[13].caption, "stan ogólny, mocowanie zespołów");
  ASSERT_EQ(s.groups().size(), 4u);
  EXPECT_EQ(s.groups()[0].heading, "OCENA WNĘTRZA");
  EXPECT_EQ(s.groups()[1].heading, "OCENA ZEWNĘTRZNA - POZIOM 0");
  EXPECT_EQ(s.groups()[2].heading, "OCENA ZEWNĘTRZNA - POZIOM 1 PODNOŚNIK");
  EXPECT_EQ(s.groups()[3].heading, "OCENA ZEWNĘTRZNA - POZIOM 2 PODNOŚNIK");
  std::vector<int> headings, lines;
  for (const auto& r : s.rows()) {
    if (r.heading_above) headings.push_back(r.item);
    if (r.heavy_line_below) lines.push_back(r.item);
    // The row's position comes from pointer distance, so this holds item numbers to 1 to 14 in
    // display order, one above the vector index.
    EXPECT_EQ(r.item, &r - s.rows().data() + 1);
  }
  // Each heavy line sits just before the next heading: 5 before 6, 10 before 11, 12 before 13.
  // Moving a group boundary must change both lists.
  EXPECT_EQ(headings, (std::vector<int>{1, 6, 11, 13}));
  EXPECT_EQ(lines, (std::vector<int>{5, 10, 12}));  // three heavy lines, none after the last
  EXPECT_FALSE(s.maximize());
}

TEST(Checklist, OpensFromTbWynShowingOnlyPlusAndMinusOne) {
  checklist_env env;
  // cell() counts rows and columns from 1, whereas the loaded checklist_table counts from 0, so
  // cell (1, 1) comes back as t[0][0].
  env.rt.vars().cell("tb_wyn", 1, 1) = 1.0;
  env.rt.vars().cell("tb_wyn", 1, 2) = -1.0;
  env.rt.vars().cell("tb_wyn", 2, 1) = 5.0;  // from a notes file
  env.rt.vars().cell("tb_wyn", 2, 2) = -9.0;
  env.rt.vars().set("con_full", std::string("T"));
  env.screen.activate();
  EXPECT_TRUE(env.screen.selected(1, col::state, sign::plus));
  EXPECT_FALSE(env.screen.selected(1, col::state, sign::minus));
  EXPECT_TRUE(env.screen.selected(1, col::consent, sign::minus));
  EXPECT_EQ(selected_count(env.screen), 2);
  EXPECT_TRUE(env.screen.maximize());
  // No sign is tapped here, yet done() still writes all the marks as the screen holds them, which
  // is how the unshowable values turn into zeros.
  env.screen.done();
  EXPECT_TRUE(env.screen.closed());
  checklist_table t = load_tb_wyn(env.rt);
  EXPECT_EQ(t[0], (std::array<int, 2>{1, -1}));
  EXPECT_EQ(t[1], (std::array<int, 2>{0, 0}));  // 5 and -9 become "not marked"
}

TEST(Checklist, PairRules) {
  struct {
    const char* what;
    std::vector<std::tuple<int, col, sign>> taps;
    // Expected marks of item 3 after the taps: 1 for plus, -1 for minus, 0 for none.
    int state3, consent3;
  } cases[] = {
      {"no tap stores zeros", {}, 0, 0},
      {"plus then minus leaves minus",
       {{3, col::state, sign::plus}, {3, col::state, sign::minus}},
       -1,
       0},
      {"plus twice unmarks", {{3, col::consent, sign::plus}, {3, col::consent, sign::plus}}, 0, 0},
      {"state and consent are independent",
       {{3, col::state, sign::minus}, {3, col::consent, sign::plus}},
       -1,
       1},
      {"minus, plus, plus",
       {{3, col::state, sign::minus}, {3, col::state, sign::plus}, {3, col::state, sign::plus}},
       0,
       0},
      {"another item does not touch item 3",
       {{4, col::state, sign::plus}, {2, col::consent, sign::minus}},
       0,
       0},
      {"taps outside the items are ignored",
       {{0, col::state, sign::plus}, {15, col::state, sign::plus}},
       0,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh environment per case keeps the marks stored by one case from being loaded by the
    // next.
    checklist_env env;
    env.screen.activate();
    // Tapping the unlit sign replaces its partner and tapping the lit one clears it. The case
    // "minus, plus, plus" thus moves state through -1, 1 and 0.
    for (auto [item, column, s] : c.taps) env.screen.tap(item, column, s);
    EXPECT_EQ(env.screen.selected(3, col::state, sign::plus), c.state3 == 1);
    EXPECT_EQ(env.screen.selected(3, col::state, sign::minus), c.state3 == -1);
    EXPECT_EQ(env.screen.rows()[2].marks, (std::array<int, 2>{c.state3, c.consent3}));
    env.screen.done();
    checklist_table t = load_tb_wyn(env.rt);
    EXPECT_EQ(t[2], (std::array<int, 2>{c.state3, c.consent3}));
    int others = 0;
    // Indexes 1 and 3 are left out because one case marks items 2 and 4 on purpose. Items 1 and 14
    // stay in the sum, so a tap on item 0 or 15 that landed on a neighbouring row would be
    // noticed.
    for (std::size_t i = 0; i < 14; ++i)
      if (i != 2 && i != 3 && i != 1) others += std::abs(t[i][0]) + std::abs(t[i][1]);
    EXPECT_EQ(others, 0);
  }
}

TEST(Checklist, CloseBoxDiscardsEscapeIgnoredSecondOpeningShowsStoredMarks) {
  checklist_env env;
  // A stored value the screen cannot show makes the discard visible: had closing written anything,
  // the 5 would have become 0 or, after the tap below, -1.
  env.rt.vars().cell("tb_wyn", 7, 2) = 5.0;
  env.screen.activate();
  env.screen.tap(1, col::state, sign::plus);
  env.screen.tap(7, col::consent, sign::minus);
  env.screen.escape();
  EXPECT_FALSE(env.screen.closed());
  env.screen.close_box();
  EXPECT_TRUE(env.screen.closed());
  checklist_table t = load_tb_wyn(env.rt);
  EXPECT_EQ(t[0], (std::array<int, 2>{0, 0}));
  EXPECT_EQ(t[6], (std::array<int, 2>{0, 5}));  // untouched, even the value it cannot show

  // Two separate screens share only the runtime, so the marks seen by the second can have come
  // only through tb_wyn.
  list_k_o first(env.rt);
  first.activate();
  first.tap(14, col::state, sign::minus);
  first.tap(14, col::consent, sign::plus);
  first.done();
  list_k_o second(env.rt);
  second.activate();
  EXPECT_TRUE(second.selected(14, col::state, sign::minus));
  EXPECT_TRUE(second.selected(14, col::consent, sign::plus));
  EXPECT_EQ(selected_count(second), 2);
}

TEST(Checklist, TbWynOfAnotherShapeReadsAsZerosAndIsRecreated) {
  checklist_env env;
  // A string in place of the table must not stop activation; the screen opens with nothing marked.
  env.rt.vars().set("tb_wyn", std::string("not a table"));
  env.screen.activate();
  EXPECT_EQ(selected_count(env.screen), 0);
  env.screen.tap(2, col::state, sign::plus);
  env.screen.done();
  EXPECT_EQ(env.rt.vars().cell("tb_wyn", 2, 1), scalar{1.0});
  // The far corner, item 14's consent, shows that done() rebuilt the table at its full size and
  // not just up to the tapped row.
  EXPECT_EQ(env.rt.vars().cell("tb_wyn", 14, 2), scalar{0.0});
}

}  // namespace
}  // namespace hlv
