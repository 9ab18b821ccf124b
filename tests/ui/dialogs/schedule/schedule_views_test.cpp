// The schedule's windows: the calendar month with its day cells, the day schedule form and
// the contact closing form, each driven as the user drives it.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "support/modal_windows.h"
#include "support/qt_app.h"
#include "support/schedule_env.h"
#include "ui/dialogs/schedule/crm_old_view.h"
#include "ui/dialogs/schedule/graf_dnia_view.h"
#include "ui/dialogs/schedule/kal_mies_view.h"
#include "ui/dialogs/schedule/schedule_navigator.h"
#include "ui/kit/qt_text.h"

namespace hlv {
namespace {

// Gives the first child of type W whose text or accessible name equals `text` exactly, or nullptr.
// Buttons, ticks and radio buttons are found by caption; a line edit's text() is its content, so
// those are looked up by accessible name.
template <class W>
W* named(QWidget* w, const char* text) {
  for (auto* c : w->findChildren<W*>())
    if (c->text() == QString::fromUtf8(text) || c->accessibleName() == QString::fromUtf8(text))
      return c;
  return nullptr;
}

// Signs in employee 101 and gives him one contact with status NEW, due on 2026.12.23 but
// registered on 2026.12.01 at 08:00. The two dates differ on purpose of the checks: the day cell
// goes by the first, the form's title by the second.
struct window_fixture : ::testing::Test {
  window_fixture() {
    env.rt.vars().set("has_prac", 101.0);
    env.rt.vars().set("has_user", std::string("ADAM"));
    EXPECT_TRUE(env.crm->append({{"termin", date{2026, 12, 23}},
                                 {"pracownik", 101.0},
                                 {"status", std::string("NEW")},
                                 {"time_rej", datetime{date{2026, 12, 1}, 8, 0, 0}},
                                 {"ktr_opis", std::string("Jan Kowalski")},
                                 {"tresc", std::string("Oddzwonic")}}));
  }
  test::schedule_env env;
  ui::schedule_navigator nav;
};

TEST_F(window_fixture, TheMonthShowsItsDaysAndATapClosesTheDaysTask) {
  kal_mies month(env.rt, nav, "P", 101, date{2026, 12, 1});
  month.open();
  ui::kal_mies_view view(month);
  view.show();
  EXPECT_EQ(view.cell_of(1)->text(), QStringLiteral("1\n08:00-16:00"));
  EXPECT_EQ(view.cell_of(25)->text(), QStringLiteral("25"));
  EXPECT_EQ(view.cell_of(32), nullptr);
  int shown = 0;
  // Only visible cells count, so the window must already be shown; cells that the month does not
  // use would be hidden and add nothing.
  for (auto* b : view.findChildren<ui::day_cell_button*>()) shown += b->isVisible();
  EXPECT_EQ(shown, 31);
  for (QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
    test::lay_out_at(view, size);
    EXPECT_TRUE(test::controls_outside(view).isEmpty()) << size.width();
  }
  // Scheduled before the tap on day 23, because the closing form is modal and the tap does not
  // return until "Zapisz" has closed it.
  test::when_modal([](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Zadanie z dnia: 2026.12.01 08:00:00"));
    auto boxes = w->findChildren<QPlainTextEdit*>();
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_TRUE(boxes[0]->isReadOnly());
    EXPECT_EQ(boxes[0]->toPlainText(), QStringLiteral("Jan Kowalski"));
    EXPECT_FALSE(boxes[2]->isReadOnly());
    boxes[2]->setPlainText(QStringLiteral("Umówiony na przegląd"));
    auto combos = w->findChildren<QComboBox*>();
    ASSERT_EQ(combos.size(), 2);
    EXPECT_EQ(combos[0]->currentText(), QStringLiteral("telefon"));
    EXPECT_EQ(combos[1]->currentText(), QStringLiteral("3 - obojętny / brak danych"));
    // Indexes start at 0 while the levels start at 1, so index 4 is stored as poziom 5, as checked
    // after the tap.
    combos[1]->setCurrentIndex(4);
    named<QPushButton>(w, "Zapisz")->click();
  });
  QTest::mouseClick(view.cell_of(23), Qt::LeftButton);
  // Goes back to the fixture's only record before reading fields, whatever position the form left
  // the table in.
  env.crm->go_to(1);
  EXPECT_EQ(env.crm->text("status"), "OLD");
  EXPECT_EQ(env.crm->number("poziom"), 5);
  EXPECT_EQ(ui::qs(env.crm->text("tresc_kon")), QStringLiteral("Umówiony na przegląd"));
  EXPECT_EQ(env.rt.vars().date("glob_data"), (date{2026, 12, 23}));
  EXPECT_TRUE(view.isVisible());
  named<QPushButton>(&view, "Następny >")->click();
  EXPECT_EQ(view.cell_of(1)->text(), QStringLiteral("1"));  // New Year's Day
}

TEST_F(window_fixture, AFingerHeldOnADayOpensTheDaySchedule) {
  kal_mies month(env.rt, nav, "P", 101, date{2026, 12, 1});
  month.open();
  ui::kal_mies_view view(month);
  view.show();
  QString caption;
  // The calendar is passed as the window to skip, so the Escape can reach only the schedule that
  // opens over it.
  test::when_modal_over(&view, [&caption](QWidget* w) {
    caption = w->windowTitle();
    QTest::keyClick(w, Qt::Key_Escape);
  });
  ui::day_cell_button* cell = view.cell_of(27);
  QTest::mousePress(cell, Qt::LeftButton);
  // Waits 300 ms beyond the hold time with the finger still down. qWait keeps the event loop
  // running, so the hold can be noticed and the schedule opened and dismissed before the release;
  // a plain sleep would block all of that.
  QTest::qWait(ui::day_cell_button::hold_ms + 300);
  QTest::mouseRelease(cell, Qt::LeftButton);
  // The employee's name is typed by a test compiled as UTF-8: only its ASCII part is sure.
  EXPECT_TRUE(caption.startsWith(QStringLiteral("GRAFIK - pracownik: (101)   Marek  W")))
      << caption.toStdString();
  EXPECT_FALSE(view.isVisible());  // the day schedule closes the calendar
}

TEST_F(window_fixture, InThePickingModeADoubleTapPicksTheDay) {
  // Receives the picked day in place of a real form, so the test can read what the calendar handed
  // over.
  struct box : date_form {
    date got;
    void set_pole_data(const date& d) override { got = d; }
  } form;
  env.rt.vars().set("glob_sys", std::string("PRS"));  // where a single tap does nothing
  // February 2024 is in a leap year, so the month has a cell 29 to pick.
  kal_mies month(env.rt, nav, "F", 0, date{2024, 2, 1}, "D", &form);
  month.open();
  ui::kal_mies_view view(month);
  view.show();
  // The single tap must leave the calendar open, which shows that the double tap below is what
  // picks the day and closes it.
  QTest::mouseClick(view.cell_of(29), Qt::LeftButton);
  EXPECT_TRUE(view.isVisible());
  QTest::mouseDClick(view.cell_of(29), Qt::LeftButton);
  EXPECT_EQ(form.got, (date{2024, 2, 29}));
  EXPECT_FALSE(view.isVisible());
}

TEST_F(window_fixture, TheDayScheduleFormWritesWhatIsTicked) {
  // 2026.12.27 is a Sunday, so the form starts with "święto" and "niedziele" ticked and "soboty"
  // not.
  graf_dnia form(env.rt, date{2026, 12, 27}, "F", 0);
  form.open();
  ui::graf_dnia_view view(form);
  view.show();
  EXPECT_TRUE(view.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(named<QRadioButton>(&view, "święto")->isChecked());
  EXPECT_TRUE(named<QCheckBox>(&view, "niedziele")->isChecked());
  EXPECT_FALSE(named<QCheckBox>(&view, "soboty")->isChecked());
  EXPECT_EQ(view.findChild<QSpinBox*>()->value(), 1);
  named<QRadioButton>(&view, "dzień roboczy")->click();
  // Mondays are added to the Sundays already ticked, which brings 2026.12.28 in beside the 27th;
  // both days are checked at the end.
  named<QCheckBox>(&view, "poniedziałki")->click();
  view.findChild<QSpinBox*>()->setValue(2);
  QLineEdit* to = named<QLineEdit>(&view, "Do godziny");
  ASSERT_NE(to, nullptr);
  // Selects the old hour so that the typing replaces it instead of being added to it.
  to->selectAll();
  // Typed as 24:30, past the end of the day; it is stored as 23:59.
  QTest::keyClicks(to, QStringLiteral("2430"));
  QLineEdit* from = named<QLineEdit>(&view, "Od godziny");
  from->selectAll();
  QTest::keyClicks(from, QStringLiteral("07"));  // the minutes left blank
  named<QPushButton>(&view, "Zapisz")->click();
  EXPECT_FALSE(view.isVisible());
  // R is the working day chosen above. The start keeps its blank minutes as two spaces, "07:  ",
  // and is not filled up to 07:00.
  EXPECT_EQ(env.day_of(date{2026, 12, 27}), "R 07:  -23:59");
  EXPECT_EQ(env.day_of(date{2026, 12, 28}), "R 07:  -23:59");
  EXPECT_EQ(env.rt.vars().number("glob_kal"), 1);
}

}  // namespace
}  // namespace hlv
