// The order list, intake card and checklist windows over real files and a local share.
#include <gtest/gtest.h>
#include <QAccessible>
#include <QBrush>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "intake/akt_zlec.h"
#include "intake/list_k_o.h"
#include "intake/zlecenia.h"
#include "support/intake_screens.h"
#include "support/order_list_line.h"
#include "support/qt_app.h"
#include "support/test_env.h"
#include "ui/intake/akt_zlec_view.h"
#include "ui/intake/list_k_o_view.h"
#include "ui/intake/zlecenia_view.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/touch.h"
#include "workshop/advisors.h"
#include "workshop/connection.h"

namespace hlv {
namespace {

namespace fs = std::filesystem;

// Gives each test its own runtime and a local folder standing as the share. The connection
// variables are set after create_connection, so these values are the ones that stand. tb_wyn
// starts as 14 by 2 zeros, which lets the checklist tests tell a stored answer from an untouched
// cell.
struct views_fixture : ::testing::Test {
  views_fixture() {
    create_advisors(env.rt);
    create_connection(env.rt);
    env.rt.vars().set("tb_wyn", array(14, 2, 0.0));
    fs::create_directories(share.path());
    env.rt.vars().set("con_lok", 1.0);
    env.rt.vars().set("con_pth", share.path().string());
    fs::create_directories(env.tmp / "doks_000001");
    std::string list;
    // Orders 4700 to 4729, with KR plates on even i and WA plates on odd i. For example i = 1
    // gives order 4701 with "WA 10001", the first plate that a search for "wa 1000" can reach.
    for (int i = 0; i < 30; ++i)
      list += test::order_list_line(
                  {.zlecenie = 4700 + i,
                   .nr_rej_pl = (i % 2 ? "WA " : "KR ") + std::to_string(10000 + i)}) +
              "\r\n";
    test::write_bytes(share / "zlecenia.txt", list);
  }
  test::test_env env;
  test::temp_folder share;
};

// Notes the order number and returns at once, so to the list the card has already been closed
// again when the call comes back.
struct no_card : order_list_navigator {
  std::vector<int> opened;
  void open_intake_card(const c_zlec&, int order, int) override { opened.push_back(order); }
};

TEST_F(views_fixture, OrderListSearchesAsTheAdvisorTypesAndEnterOpensTheCard) {
  // Declared ahead of the model and the view because the model goes on calling it; locals are
  // destroyed in reverse order, so it outlives both.
  no_card nav;
  zlecenia model(env.rt, nav, 1);
  ui::zlecenia_view view(model);
  view.show();
  view.start();
  EXPECT_EQ(view.grid()->model()->rowCount(), 30);
  EXPECT_EQ(view.grid()->model()->headerData(6, Qt::Horizontal).toString(),
            QStringLiteral("Użytk."));
  // The keys arrive one at a time, so the search runs on every partial text. The lower case input
  // must still match upper case plates: five of them begin with "WA 1000" (10001, 10003 and on to
  // 10009), and the first one is expected.
  QTest::keyClicks(view.search_box(), QStringLiteral("wa 1000"));
  ASSERT_TRUE(model.current_position());
  int row = view.grid()->currentIndex().row();
  EXPECT_EQ(view.grid()->model()->index(row, 3).data().toString(), QStringLiteral("WA 10001"));
  // Enter is pressed in the search box, not in the grid, and has to open the current row's order:
  // 4700 + 1 = 4701.
  QTest::keyClick(view.search_box(), Qt::Key_Return);
  EXPECT_EQ(nav.opened, std::vector<int>{4701});
  // Back from the card: reloaded, first row current, the search text kept.
  EXPECT_EQ(view.grid()->currentIndex().row(), 0);
  EXPECT_EQ(view.search_box()->text(), QStringLiteral("wa 1000"));
  // Has to be set up before exec(), which does not return until the window is closed; the Escape
  // sent from inside it is what ends the call.
  test::when_modal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
  view.exec();
  EXPECT_TRUE(model.closed());
}

// The card of order 4711 as the list opens it: fetched, merged, sent, then shown.
struct card_on_screen {
  // The members are built in the order they are declared, and that order carries the whole
  // sequence: rows is filled, the model is made on it and opened, then the view is made. The comma
  // expression drops what read_text returns and leaves true in read, which exists only to give the
  // filling a place before the model. Moving a member would break the sequence.
  explicit card_on_screen(runtime& rt, const std::string& customer = "Jan Kowalski")
      : read((
            rows.read_text(test::order_list_line(
                               {.zlecenie = 4711, .nr_rej_pl = "WE 12345", .uzyt_opis = customer}) +
                           "\r\n"),
            true)),
        model(rt, rows, nav, 4711, 1) {}
  c_zlec rows;
  bool read;
  test::no_checklist nav;
  akt_zlec model;
  // Opens the model while the members are still being built, so the view declared after it starts
  // from a card that is already open.
  bool opened = (model.open(), true);
  ui::akt_zlec_view view{model};
};

TEST_F(views_fixture, OrderListMarksTheOrdersWhoseIntakeWaits) {
  // Lies in the folder of slot 1, the slot the model below is made for, and is written before the
  // list starts. The content is no real intake record, so the mark expected here rests on the file
  // being there, not on what it holds.
  test::write_bytes(env.tmp / "doks_000001" / "z_004705.zlc", "waiting");
  no_card nav;
  zlecenia model(env.rt, nav, 1);
  ui::zlecenia_view view(model);
  view.show();
  view.start();
  QAbstractItemModel* grid = view.grid()->model();
  // Both signs of waiting are compared with the same flag on every row, so a mark on a wrong order
  // fails the test just as a missing one does.
  for (int row = 0; row < grid->rowCount(); ++row) {
    QModelIndex first = grid->index(row, 0);
    // Compared by the end of the text, because a waiting order has the envelope in front of its
    // number.
    bool waits = grid->data(first).toString().endsWith(QStringLiteral("4705"));
    EXPECT_EQ(grid->data(first).toString().startsWith(QStringLiteral("\u2709 ")), waits) << row;
    // A row without a background yields a default QBrush, whose colour is black, so it compares
    // unequal to the marking colour and needs no case of its own.
    EXPECT_EQ(grid->data(grid->index(row, 3), Qt::BackgroundRole).value<QBrush>().color() ==
                  QColor(255, 224, 160),
              waits)
        << row;
  }
}

// The window system's close request (Alt+F4 where there is no close box) and Escape end the
// list and the card as "Koniec pracy" does: the card sends nothing more.
TEST_F(views_fixture, CloseRequestAndEscapeEndTheListAndTheCardWithoutSaving) {
  // Each pass builds a new list and a new card, because the first way of leaving has already
  // closed the models.
  for (bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "close request");
    auto leave = [escape](QWidget& w) {
      if (escape)
        QTest::keyClick(&w, Qt::Key_Escape);
      else
        w.close();
    };
    no_card list_nav;
    zlecenia list(env.rt, list_nav, 1);
    ui::zlecenia_view list_view(list);
    list_view.show();
    list_view.start();
    leave(list_view);
    EXPECT_TRUE(list.closed());
    EXPECT_FALSE(list_view.isVisible());

    c_zlec rows;
    rows.read_text(test::order_list_line({.zlecenie = 4711, .nr_rej_pl = "WE 12345"}) + "\r\n");
    test::no_checklist nav;
    akt_zlec card(env.rt, rows, nav, 4711, 1);
    card.open();
    // Taken after open() has sent the card and before anything is changed on screen; it is what
    // the file on the share must still hold at the end.
    const std::string sent = test::read_bytes(share / intake_record_name(4711));
    ui::akt_zlec_view card_view(card);
    card_view.show();
    card_view.start();
    // Makes a change that has not been sent. Without it the equal bytes below would prove nothing
    // about leaving without saving.
    card_view.toggle(card_toggle::wash_tak)->click();
    leave(card_view);
    EXPECT_TRUE(card.closed());
    EXPECT_FALSE(card_view.isVisible());
    EXPECT_EQ(test::read_bytes(share / intake_record_name(4711)), sent);
  }
}

TEST_F(views_fixture, CardTogglesMarksAndOdometer) {
  card_on_screen card(env.rt);
  auto& view = card.view;
  auto& model = card.model;
  view.show();
  view.start();
  EXPECT_TRUE(view.windowTitle().startsWith(QStringLiteral("ZLECENIE: 4711/1")));

  // One click is followed through the button's "selected" property, its green style and the model,
  // so a view that only looks right, or a model changed without a redraw, is caught.
  QPushButton* fuel75 = view.toggle(card_toggle::fuel_75);
  EXPECT_FALSE(fuel75->property("selected").toBool());
  fuel75->click();
  EXPECT_TRUE(fuel75->property("selected").toBool());
  EXPECT_TRUE(fuel75->styleSheet().contains(QStringLiteral("rgb(0, 255, 0)")));
  EXPECT_TRUE(model.selected(card_toggle::fuel_75));

  view.odometer()->setFocus();
  // Selects what the box holds so that the typing replaces it. Of the nine characters sent, the
  // letter is refused and the eight digits stay.
  view.odometer()->selectAll();
  QTest::keyClicks(view.odometer(), QStringLiteral("12a345678"));
  EXPECT_EQ(view.odometer()->text(), QStringLiteral("12345678"));
  EXPECT_EQ(model.odometer_text(), "12345678");

  // Two taps on the picture: two marks whose ticks sit on the tapped points.
  QTest::mouseClick(view.picture(), Qt::LeftButton, {}, QPoint(100, 120));
  QTest::mouseClick(view.picture(), Qt::LeftButton, {}, QPoint(300, 200));
  ASSERT_EQ(view.mark_boxes().size(), 2u);
  ui::ch_graf* first = view.mark_boxes()[0];
  // The middle of the box, not its corner, belongs on the tapped point: its position plus half its
  // width and height must give (100, 120).
  EXPECT_EQ(first->pos() + QPoint(first->width() / 2, first->height() / 2), QPoint(100, 120));
  EXPECT_TRUE(first->isChecked());
  EXPECT_EQ(view.mark_count()->text(), QStringLiteral("2"));
  first->click();  // unticked: hidden, counted out
  EXPECT_FALSE(first->isVisible());
  EXPECT_EQ(view.mark_count()->text(), QStringLiteral("1"));
  // The second mark is still at index 1 after the first was unticked: unticking hides a mark and
  // lowers the count but does not renumber the list. The stored coordinates are those of the tap.
  EXPECT_EQ(model.marks()[1].x, 300);
  EXPECT_EQ(model.marks()[1].y, 200);
}

TEST_F(views_fixture, ChecklistIgnoresEscapeAndStoresOnGotowe) {
  list_k_o model(env.rt);
  model.activate();
  ui::list_k_o_view view(model);
  view.show();
  // Plus and then minus on the same item and column: the two signs exclude each other, so the
  // later click must clear the earlier one.
  view.button(3, checklist_column::state, checklist_sign::plus)->click();
  view.button(3, checklist_column::state, checklist_sign::minus)->click();
  EXPECT_FALSE(
      view.button(3, checklist_column::state, checklist_sign::plus)->property("selected").toBool());
  EXPECT_TRUE(view.button(3, checklist_column::state, checklist_sign::minus)
                  ->property("selected")
                  .toBool());
  QTest::keyClick(&view, Qt::Key_Escape);
  EXPECT_TRUE(view.isVisible());
  EXPECT_FALSE(model.closed());
  // The button is found by its caption among all push buttons; if none carried it, the check that
  // the model has closed would fail.
  for (auto* b : view.findChildren<QPushButton*>())
    if (b->text() == QStringLiteral("GOTOWE")) b->click();
  EXPECT_TRUE(model.closed());
  // Items count from 1, and the state column is column 1 of tb_wyn. Minus on item 3 is therefore
  // stored as -1 in cell (3, 1).
  EXPECT_EQ(as_number(env.rt.vars().cell("tb_wyn", 3, 1)), -1);
}

TEST_F(views_fixture, ChecklistCloseBoxDiscards) {
  list_k_o model(env.rt);
  model.activate();
  ui::list_k_o_view view(model);
  view.show();
  // An answer is chosen first so that there is something to discard. Consent is column 2 of
  // tb_wyn, so cell (1, 2) must keep the zero set by the fixture.
  view.button(1, checklist_column::consent, checklist_sign::plus)->click();
  view.close();
  EXPECT_TRUE(model.closed());
  EXPECT_EQ(as_number(env.rt.vars().cell("tb_wyn", 1, 2)), 0);
}

TEST_F(views_fixture, OdometerIsTypedOverAfterATap) {
  card_on_screen card(env.rt);
  auto& view = card.view;
  auto& model = card.model;
  // Puts a reading in the model before the window is shown, so the box holds old digits for the
  // typing to replace.
  ASSERT_TRUE(model.odometer_edited("12345"));
  view.show();
  view.activateWindow();
  // QApplication::focusWidget() names a widget only while one of the program's windows is active,
  // so the focus checks below need this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  view.start();  // the focus is in the odometer box
  QCoreApplication::processEvents();
  QLineEdit* odometer = view.odometer();
  ASSERT_EQ(QApplication::focusWidget(), odometer);
  // A plain line edit drops its selection on a click and would insert the typed digits into 12345.
  // The expected text is 98765 alone, so the whole reading must be selected again after the tap.
  QTest::mouseClick(odometer, Qt::LeftButton, {}, QPoint(odometer->width() / 2, 10));
  QCoreApplication::processEvents();
  QTest::keyClicks(odometer, QStringLiteral("98765"));
  EXPECT_EQ(odometer->text(), QStringLiteral("98765"));
  EXPECT_EQ(model.odometer_text(), "98765");
  // Enter goes on to the next control, as Tab does.
  QTest::keyClick(odometer, Qt::Key_Return);
  EXPECT_NE(QApplication::focusWidget(), odometer);
  EXPECT_FALSE(model.closed());
}

TEST_F(views_fixture, CardFitsA1024By768ScreenWithALongCustomerName) {
  const std::string customer(100, 'K');
  card_on_screen card(env.rt, customer);
  auto& view = card.view;
  view.show();
  view.start();
  // A label asking for the full width of a hundred letters would raise this minimum, and the
  // window could then not be made as narrow as the screen.
  EXPECT_LE(view.minimumSizeHint().width(), 1024);
  // 740 instead of 768 leaves 28 pixels of the screen's height free. The size is checked
  // afterwards because a layout that needs more room would make the window grow.
  test::lay_out_at(view, QSize(1024, 740));
  EXPECT_EQ(view.size(), QSize(1024, 740));
  EXPECT_EQ(test::controls_outside(view), QStringList());
  EXPECT_TRUE(view.rect().contains(
      QRect(view.picture()->mapTo(&view, QPoint(0, 0)), view.picture()->size())));
  // The label keeps the whole name and cuts only what it paints, which is why the full text and
  // the shown text are checked apart.
  auto* header = view.findChild<ui::elided_label*>(QStringLiteral("header2"));
  ASSERT_NE(header, nullptr);
  EXPECT_TRUE(header->full_text().contains(QString::fromStdString(customer)));
  EXPECT_TRUE(header->shown_text().endsWith(QChar(0x2026)));
  // The notes page with the customer's signature area fits as well.
  view.findChild<QTabWidget*>()->setCurrentIndex(1);
  test::lay_out_at(view, QSize(1024, 740));
  EXPECT_EQ(test::controls_outside(view), QStringList());
  EXPECT_TRUE(view.rect().contains(
      QRect(view.signature()->mapTo(&view, QPoint(0, 0)), view.signature()->size())));
}

TEST_F(views_fixture, CardTogglesAreCheckedAndNamedByTheirRow) {
  card_on_screen card(env.rt);
  auto& view = card.view;
  auto& model = card.model;
  view.show();
  view.start();
  QPushButton* tak = view.toggle(card_toggle::test_drive_tak);
  // The name joins the row's caption with the button's own. Several rows have a TAK button, and
  // the caption alone would not tell them apart.
  EXPECT_EQ(tak->accessibleName(), QStringLiteral("Jazda próbna TAK"));
  EXPECT_EQ(view.toggle(card_toggle::fuel_50)->accessibleName(),
            QStringLiteral("Stan paliwa (%) 50"));
  EXPECT_EQ(test::repeated_names(view), QStringList());
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(tak);
  EXPECT_TRUE(a->state().checkable);
  EXPECT_FALSE(a->state().checked);
  // The interface fetched before the click is asked again after it, so its state has to follow the
  // button live. The second click clears the choice, since a toggle can be left with nothing
  // chosen.
  tak->click();
  EXPECT_TRUE(model.selected(card_toggle::test_drive_tak));
  EXPECT_TRUE(a->state().checked);
  tak->click();
  EXPECT_FALSE(model.selected(card_toggle::test_drive_tak));
  EXPECT_FALSE(a->state().checked);
}

TEST_F(views_fixture, ChecklistShowsAllItemsAt1280By800AndScrollsByDragWhereSmaller) {
  list_k_o model(env.rt);
  model.activate();
  ui::list_k_o_view view(model);
  view.show();
  QScrollArea* area = view.rows_area();
  QScrollBar* bar = area->verticalScrollBar();
  EXPECT_EQ(bar->width(), ui::touch_scroll_bar);
  // 1280 x 800 less a window manager's title bar.
  test::lay_out_at(view, QSize(1280, 770));
  // A scroll bar whose maximum is 0 has nowhere to go, so every item is in sight at this size.
  EXPECT_EQ(bar->maximum(), 0);
  // The column headings are not among the rows that scroll.
  int headings = 0;
  for (QLabel* l : view.findChildren<QLabel*>()) {
    if (l->text() != QStringLiteral("STAN") && l->text() != QStringLiteral("ZGODA KLIENTA"))
      continue;
    ++headings;
    EXPECT_FALSE(area->isAncestorOf(l)) << l->text().toStdString();
  }
  // Makes sure that both headings were met; with no matching label the loop would pass without
  // having checked anything.
  EXPECT_EQ(headings, 2);

  test::lay_out_at(view, QSize(1024, 480));
  // The drag needs some distance to scroll, so the test stops here if the smaller window still
  // shows everything.
  ASSERT_GT(bar->maximum(), 0);
  QLabel* caption = nullptr;
  for (QLabel* l : area->findChildren<QLabel*>())
    if (l->text() == QString::fromStdString(to_utf8(model.rows()[3].caption))) caption = l;
  ASSERT_NE(caption, nullptr);
  // A finger pressed on an item's caption and moved 150 pixels up; the screen positions
  // stay where the finger is while the content moves under it.
  const QPoint at(10, caption->height() / 2);
  const QPoint screen_at = caption->mapToGlobal(at);
  // The local position is worked out anew from the screen position for each event, because the
  // caption moves along with the content. Reusing the first local point would make the finger seem
  // to move with it.
  auto send = [&](QEvent::Type type, int dy, Qt::MouseButton button, Qt::MouseButtons held) {
    const QPoint global = screen_at - QPoint(0, dy);
    QMouseEvent e(type, QPointF(caption->mapFromGlobal(global)), QPointF(global), button, held,
                  Qt::NoModifier);
    QApplication::sendEvent(caption, &e);
  };
  send(QEvent::MouseButtonPress, 0, Qt::LeftButton, Qt::LeftButton);
  for (int dy = 10; dy <= 150; dy += 10) send(QEvent::MouseMove, dy, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, 150, Qt::LeftButton, Qt::NoButton);
  // The content follows the finger pixel for pixel and stops at the end of the range: 150 pixels
  // give 150, or 90 if the maximum is 90.
  EXPECT_EQ(bar->value(), std::min(150, bar->maximum()));

  // From a button the same: the content scrolls back, and the button is not pressed.
  bar->setValue(bar->maximum());
  QPushButton* plus = view.button(12, checklist_column::state, checklist_sign::plus);
  const int before = bar->value();
  const QPoint on_button = plus->mapToGlobal(plus->rect().center());
  auto send_to = [&](QEvent::Type type, int dy, Qt::MouseButton button, Qt::MouseButtons held) {
    const QPoint global = on_button + QPoint(0, dy);
    QMouseEvent e(type, QPointF(plus->mapFromGlobal(global)), QPointF(global), button, held,
                  Qt::NoModifier);
    QApplication::sendEvent(plus, &e);
  };
  send_to(QEvent::MouseButtonPress, 0, Qt::LeftButton, Qt::LeftButton);
  for (int dy = 10; dy <= 100; dy += 10)
    send_to(QEvent::MouseMove, dy, Qt::NoButton, Qt::LeftButton);
  send_to(QEvent::MouseButtonRelease, 100, Qt::LeftButton, Qt::NoButton);
  // With 120 before, a drag of 100 leaves 20; with 60 before, it stops at 0.
  EXPECT_EQ(bar->value(), std::max(0, before - 100));
  // The button moves with the finger, so the release can still fall on it, which would normally
  // count as a click. The drag must keep that from choosing the sign.
  EXPECT_FALSE(model.selected(12, checklist_column::state, checklist_sign::plus));
  // Its buttons are named by row and column, each name once, and show their state.
  QPushButton* b = view.button(3, checklist_column::consent, checklist_sign::minus);
  EXPECT_TRUE(
      b->accessibleName().contains(QString::fromStdString(to_utf8(model.rows()[2].caption))));
  EXPECT_TRUE(b->accessibleName().endsWith(QStringLiteral("ZGODA KLIENTA -")));
  EXPECT_EQ(test::repeated_names(view), QStringList());
  b->click();
  EXPECT_TRUE(b->isChecked());
}

TEST_F(views_fixture, OrderListGivesItsSpareWidthToModelAndCustomer) {
  std::string list;
  for (int i = 0; i < 3; ++i)
    list += test::order_list_line({.zlecenie = 4700 + i,
                                   .nr_rej_pl = "WA 1000" + std::to_string(i),
                                   .marka = std::string(50, 'M'),
                                   .uzyt_opis = std::string(100, 'C')}) +
            "\r\n";
  // Replaces the fixture's thirty orders with three whose model and customer texts are too long
  // for any narrow column; it must come before start().
  test::write_bytes(share / "zlecenia.txt", list);
  no_card nav;
  zlecenia model(env.rt, nav, 1);
  ui::zlecenia_view view(model);
  view.show();
  view.start();
  EXPECT_TRUE(view.windowFlags() & Qt::FramelessWindowHint);
  QTableView* grid = view.grid();
  // length() is the sum of the section widths. It is read anew at each call, so the same check
  // serves both window sizes.
  auto total = [&] { return grid->horizontalHeader()->length(); };
  test::lay_out_at(view, QSize(1000, 700));
  const int narrow = grid->columnWidth(7);
  EXPECT_LE(total(), grid->viewport()->width());
  EXPECT_EQ(test::controls_outside(view), QStringList());
  test::lay_out_at(view, QSize(1900, 1000));
  // The window grows by 900 pixels, and more than 300 of them must go to the customer column. The
  // total still has to fit the viewport, so the gain may not bring in sideways scrolling.
  EXPECT_GT(grid->columnWidth(7), narrow + 300);
  EXPECT_GT(grid->columnWidth(4), 300);
  EXPECT_LE(total(), grid->viewport()->width());
  // The tooltip carries the whole customer text, so a name cut in the cell can still be read.
  EXPECT_EQ(grid->model()->index(0, 7).data(Qt::ToolTipRole).toString(), QString(100, 'C'));
}

}  // namespace
}  // namespace hlv
