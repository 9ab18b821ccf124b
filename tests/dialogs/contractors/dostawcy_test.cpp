// The supplier register's model over a real supplier table.
#include "dialogs/contractors/dostawcy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "family/core/helpers.h"
#include "support/message_matcher.h"
#include "support/table_fixture.h"

namespace hlv {
namespace {

using ::testing::ElementsAre;

// Tests the supplier register over a real DST table of three suppliers, one of them marked "A" in
// stat_acc, which is what makes a supplier removed. The register reads the table into its list and
// keeps the table's current record in step with the selected row, so the details, the button's
// caption and the removal action all concern the same supplier. The action comes from the caller
// and finds DST through the runtime. The dostawcy routine is checked apart, with screens that only
// count and close.
struct suppliers : test::test_env {
  suppliers() {
    dst = &test::make_table(*this, "DST",
                            "kod N(6), nazwa C(20), nazwa_1 C(50), nazwa_2 C(50), kod_poczt C(6), "
                            "miasto C(30), adres C(40), inf_dod M, nip C(15), tel C(20), "
                            "fax C(20), stat_acc C(1)",
                            {{"nazwa", "UPPER(nazwa)"}});
    add(17, "WIMAR", "Wimar Hurtownia Części", "sp. z o.o.", "", "61-001", "Poznań");
    add(3, "AUTOPART", "Auto Part S.A.", "", "A", "40-001", "Katowice");
    add(1204, "BOSMAL", "Bosmal", "Oddział Kraków", "", "31-123", "Kraków");
    // Order 1 is the index on the upper-cased nazwa, so the list runs AUTOPART, BOSMAL, WIMAR and
    // not in the order of adding.
    dst->set_order(1);
  }
  // The assertion sits in a void helper because ASSERT_TRUE returns from its function, which a
  // constructor does not allow. A failed append ends only this call.
  void add(double kod, const char* nazwa, const char* n1, const char* n2, const char* stat,
           const char* kp, const char* miasto) {
    ASSERT_TRUE(dst->append({{"kod", kod},
                             {"nazwa", std::string(nazwa)},
                             {"nazwa_1", std::string(n1)},
                             {"nazwa_2", std::string(n2)},
                             {"kod_poczt", std::string(kp)},
                             {"miasto", std::string(miasto)},
                             {"adres", std::string("ul. Składowa 1")},
                             {"inf_dod", std::string("Dostawy we wtorki.\r\nRabat 5%.")},
                             {"nip", std::string("778-00-11-222")},
                             {"tel", std::string("61 100 20 30")},
                             {"fax", std::string("61 100 20 31")},
                             {"stat_acc", std::string(stat)}}));
  }
  table* dst;
};

struct recording_screens : supplier_screens {
  void open_dostawcy(supplier_register& d) override {
    // Closes the register at once, as a user leaving the window would, so that dostawcy can
    // return.
    ++opened;
    d.close();
  }
  int opened = 0;
};

TEST(SupplierRegister, ListsTheTableAndShowsTheCurrentSupplier) {
  suppliers s;
  supplier_register r(s.rt);
  r.open();
  EXPECT_EQ(supplier_register::caption(), " Kartoteka dostawców");
  std::vector<std::string> lines;
  for (const auto& row : r.grid1())
    lines.push_back(row.kod + "|" + row.nazwa_1 + "|" + row.nazwa_2 + "|" + row.nazwa + "|" +
                    row.nip);
  // The list pads the code to six places and the details to four, so supplier 3 is "     3" here
  // and "   3" below.
  EXPECT_THAT(lines, ElementsAre("     3|Auto Part S.A.||AUTOPART|778-00-11-222",
                                 "  1204|Bosmal|Oddział Kraków|BOSMAL|778-00-11-222",
                                 "    17|Wimar Hurtownia Części|sp. z o.o.|WIMAR|778-00-11-222"));
  EXPECT_EQ(r.current_row(), 0);
  EXPECT_EQ(r.details().nazwa, "AUTOPART");
  EXPECT_EQ(r.details().kod, "   3");
  EXPECT_EQ(r.details().inf_dod, "Dostawy we wtorki.\r\nRabat 5%.");
  EXPECT_EQ(r.removal_caption(), "Przywróć");  // a removed supplier
  // The caption follows stat_acc even without an action; only the button's being enabled depends
  // on one.
  EXPECT_FALSE(r.removal_enabled());           // no action given

  r.select_row(1);
  EXPECT_EQ(s.dst->number("kod"), 1204);  // the table follows the list
  EXPECT_EQ(r.details().nazwa_2, "Oddział Kraków");
  EXPECT_EQ(r.details().kod_poczt, "31-123");
  EXPECT_EQ(r.details().miasto, "Kraków");
  EXPECT_EQ(r.details().adres, "ul. Składowa 1");
  EXPECT_EQ(r.details().kod, "1204");
  EXPECT_EQ(r.details().tel, "61 100 20 30");
  EXPECT_EQ(r.details().fax, "61 100 20 31");
  EXPECT_EQ(r.removal_caption(), "Usuń");
}

TEST(SupplierRegister, TheRemovalButtonRunsTheProgramsActionOnTheCurrentSupplier) {
  suppliers s;
  std::vector<double> acted_on;
  supplier_register r(s.rt, [&](runtime& rt) {
    table* t = rt.tables().find("DST");
    acted_on.push_back(t->number("kod"));
    // An empty stat_acc is read back padded with a blank, hence the trim before comparing. Each
    // call turns the mark over: "" to "A", then "A" to "".
    t->replace("stat_acc", std::string(trim(t->text("stat_acc")) == "A" ? "" : "A"));
  });
  r.open();
  r.select_row(2);
  ASSERT_TRUE(r.removal_enabled());
  r.press_removal();
  // Row 2 is WIMAR, code 17: the action saw the selected record, not the first one.
  EXPECT_THAT(acted_on, ElementsAre(17));
  EXPECT_EQ(r.current_row(), 2);
  // The caption changes without a new selection, so the press itself must read the record again
  // after the action.
  EXPECT_EQ(r.removal_caption(), "Przywróć");
  r.press_removal();
  EXPECT_EQ(r.removal_caption(), "Usuń");
}

TEST(SupplierRegister, DostawcyOpensTheWindowOnlyOverTheTable) {
  suppliers s;
  recording_screens screens;
  dostawcy(s.rt, screens);
  EXPECT_EQ(screens.opened, 1);

  s.rt.tables().close("DST");
  dostawcy(s.rt, screens);
  // Still 1 from the first call: without DST the routine shows no window and gives one message
  // instead.
  EXPECT_EQ(screens.opened, 1);
  ASSERT_EQ(s.ui.messages().size(), 1u);
  EXPECT_THAT(s.ui.messages()[0],
              test::is_message({.text = "Kartoteka dostawców: tabela DST nie jest otwarta."}));

  // An empty table: an empty list, no current supplier, blank details.
  test::make_table(s, "DST", "kod N(6), nazwa C(20), stat_acc C(1)");
  // An action is passed on purpose, so the button below can be disabled only for want of a current
  // supplier.
  supplier_register r(s.rt, [](runtime&) {});
  r.open();
  EXPECT_TRUE(r.grid1().empty());
  EXPECT_EQ(r.current_row(), -1);
  EXPECT_EQ(r.details().nazwa, "");
  EXPECT_FALSE(r.removal_enabled());
}

}  // namespace
}  // namespace hlv
