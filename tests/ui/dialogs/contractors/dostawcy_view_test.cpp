// The supplier register's window over a real supplier table.
#include "ui/dialogs/contractors/dostawcy_view.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <cstdlib>

#include "family/core/codepage.h"
#include "family/core/helpers.h"
#include "support/qt_app.h"
#include "support/table_fixture.h"
#include "ui/dialogs/dialogs_navigator.h"
#include "ui/kit/qt_text.h"

namespace hlv {
namespace {

// Fills a supplier table with two records that differ in status: 17 with an empty stat_acc and 3
// with "A". They stay in the order they were added, not in code order, and the tests rely on 17
// being the first row.
struct register_fixture : ::testing::Test {
  register_fixture() {
    dst = &test::make_table(env, "DST",
                            "kod N(6), nazwa C(20), nazwa_1 C(50), nazwa_2 C(50), kod_poczt C(6), "
                            "miasto C(30), adres C(40), inf_dod M, nip C(15), tel C(20), "
                            "fax C(20), stat_acc C(1)");
    add(17, "WIMAR", "Wimar Hurtownia Części", "", "61-001", "Poznań");
    add(3, "AUTOPART", "Auto Part S.A.", "A", "40-001", "Katowice");
    // Returns to the first record, since the first test expects the details to start with supplier
    // 17.
    dst->go_top();
  }
  // A separate void method because ASSERT_TRUE returns from the function it stands in, which a
  // constructor does not allow. Texts that may hold Polish letters pass through from_utf8; the
  // remaining ones are plain ASCII.
  void add(double kod, const char* nazwa, const char* n1, const char* stat, const char* kp,
           const char* city) {
    ASSERT_TRUE(dst->append({{"kod", kod},
                             {"nazwa", from_utf8(nazwa)},
                             {"nazwa_1", from_utf8(n1)},
                             {"kod_poczt", std::string(kp)},
                             {"miasto", from_utf8(city)},
                             {"inf_dod", from_utf8("Dostawy we wtorki.\nRabat 5%.")},
                             {"nip", std::string("778-00-11-222")},
                             {"stat_acc", std::string(stat)}}));
  }
  test::test_env env;
  // Points to the table that make_table returned for env; the fixture does not own it and must not
  // delete it.
  table* dst;
};

TEST_F(register_fixture, ShowsTheListAndTheCurrentSuppliersDetails) {
  int removals = 0;
  // Stands in for the real removal: it only counts calls and leaves the table alone, so the test
  // sees whether the button reaches the action.
  supplier_register model(env.rt, [&](runtime&) { ++removals; });
  model.open();
  ui::supplier_register_view view(model);
  view.show();
  EXPECT_EQ(view.windowTitle(), QStringLiteral(" Kartoteka dostawców"));
  EXPECT_TRUE(view.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(view.isModal());
  QTableWidget* grid = view.findChild<QTableWidget*>(QStringLiteral("grid1"));
  ASSERT_EQ(grid, view.grid1());
  ASSERT_EQ(grid->rowCount(), 2);
  ASSERT_EQ(grid->columnCount(), 5);
  QStringList headers;
  for (int c = 0; c < 5; ++c) headers << grid->horizontalHeaderItem(c)->text();
  EXPECT_EQ(headers, QStringList({"ID.", "Nazwa-1", "Nazwa-2", "Skrót", "NIP"}));
  // The code is padded to the six places of kod N(6): four spaces and "17". The label beside the
  // details, checked below, pads the same code to four places.
  EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("    17"));
  EXPECT_TRUE(grid->item(0, 0)->textAlignment() & Qt::AlignRight);
  EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("Wimar Hurtownia Części"));
  EXPECT_EQ(grid->item(1, 3)->text(), QStringLiteral("AUTOPART"));
  EXPECT_FALSE(grid->item(0, 1)->flags() & Qt::ItemIsEditable);  // read-only

  EXPECT_EQ(view.detail(0)->text(), QStringLiteral("WIMAR"));
  EXPECT_TRUE(view.detail(0)->isReadOnly());
  EXPECT_EQ(view.detail(0)->accessibleName(), QStringLiteral("Skrót"));
  EXPECT_EQ(view.detail(4)->text(), QStringLiteral("Poznań"));
  EXPECT_EQ(view.code_label()->text(), QStringLiteral("  17"));
  EXPECT_EQ(view.info()->toPlainText(), QStringLiteral("Dostawy we wtorki.\nRabat 5%."));
  EXPECT_TRUE(view.info()->isReadOnly());
  EXPECT_EQ(view.removal_button()->text(), QStringLiteral("Usuń"));

  // A tap on the second line: the details and the button follow.
  const QRect cell = grid->visualItemRect(grid->item(1, 1));
  // The click goes to the viewport because that is the widget of a table that receives mouse
  // events, and visualItemRect gives its coordinates there.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(model.current_row(), 1);
  EXPECT_EQ(view.detail(0)->text(), QStringLiteral("AUTOPART"));
  EXPECT_EQ(view.detail(4)->text(), QStringLiteral("Katowice"));
  EXPECT_EQ(view.code_label()->text(), QStringLiteral("   3"));
  // The caption follows stat_acc: supplier 3 has "A" and is offered for restoring, while supplier
  // 17 with its empty status was offered for removal.
  EXPECT_EQ(view.removal_button()->text(), QStringLiteral("Przywróć"));
  // Choosing a row also moves the table itself, so code that reads the current record finds
  // supplier 3.
  EXPECT_EQ(dst->number("kod"), 3);

  view.removal_button()->click();
  EXPECT_EQ(removals, 1);
  EXPECT_EQ(model.current_row(), 1);
}

TEST_F(register_fixture, EscapeClosesAndTheNavigatorReturns) {
  ui::dialogs_navigator screens;
  // Scheduled first because dostawcy() below returns only when the window has closed; the Escape
  // at the end of this callback lets it go on.
  test::when_modal([](QWidget* w) {
    // Centred on the screen, without a removal action the button is disabled.
    auto* view = qobject_cast<ui::supplier_register_view*>(w);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->removal_button()->isEnabled());
    if (QScreen* s = view->screen()) {
      // Two pixels in all are tolerated, as the centre of a rectangle with an even side is rounded
      // to a whole pixel.
      const QPoint off = view->geometry().center() - s->availableGeometry().center();
      EXPECT_LE(off.manhattanLength(), 2);
    }
    // For looking at the window by eye: the variable gives the milliseconds to keep it up, with
    // events still handled. Unset, there is no wait.
    if (std::getenv("HLV_SHOW_WINDOW")) QTest::qWait(std::atoi(std::getenv("HLV_SHOW_WINDOW")));
    QTest::keyClick(w, Qt::Key_Escape);
  });
  dostawcy(env.rt, screens);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace hlv
