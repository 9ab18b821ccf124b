/*
 * Drives the printer settings window over a form loaded from a one-row printer list file, and
 * checks what lands back in that file. The fixture writes the file and gives the runtime a
 * scripted port in place of a real print dialog. Ticks and choices stay in the form until a save
 * button writes them out. The last test covers the separate report window, which needs no fixture.
 */
#include "ui/dialogs/printers/ustaw_druk_view.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTest>

#include "family/core/helpers.h"
#include "family/print/print_run.h"
#include "family/print/printer_list.h"
#include "support/qt_app.h"
#include "support/scripted_print_port.h"
#include "support/test_env.h"
#include "ui/dialogs/printers/qt_print_port.h"
#include "ui/kit/qt_text.h"

namespace hlv {
namespace {

struct UstawDrukView : ::testing::Test {
  UstawDrukView() {
    env.rt.printing().set_port(&port);
    test::write_bytes(printer_list_path(env.rt), "\"WKS\"\t1\t\"Laser_WKS\"\r\n");
    // The file has to be written before this call, since row 6 takes its printer name from it.
    form.load();
  }
  test::test_env env;
  test::scripted_print_port port;
  ustaw_druk_form form{env.rt};
};

TEST_F(UstawDrukView, RowsShowTheFileAndTheQuestionMarkFollowsTheTickBox) {
  ui::ustaw_druk_view view(form);
  view.show();
  EXPECT_EQ(view.windowTitle(), QStringLiteral("Ustawienia drukarek"));
  EXPECT_NE(view.findChild<QScrollArea*>(), nullptr);
  EXPECT_EQ(view.tick(0)->text(), QStringLiteral("wybór przed wydrukiem"));
  // The file names no printer for row 0, so its box starts ticked, and a ticked box disables the
  // choose button. Row 6 has Laser_WKS and starts the other way round.
  EXPECT_TRUE(view.tick(0)->isChecked());
  EXPECT_FALSE(view.choose(0)->isEnabled());
  EXPECT_FALSE(view.tick(6)->isChecked());  // WKS 1
  EXPECT_TRUE(view.choose(6)->isEnabled());
  EXPECT_EQ(view.printer(6)->text(), QStringLiteral("Laser_WKS"));
  EXPECT_TRUE(view.printer(6)->isReadOnly());

  view.tick(0)->click();
  EXPECT_TRUE(view.choose(0)->isEnabled());
  // The port answers from a script, so the name is queued before the click that asks for it.
  port.choose_next("Laser_SKL");
  view.choose(0)->click();
  EXPECT_EQ(view.printer(0)->text(), QStringLiteral("Laser_SKL"));
  view.tick(6)->click();
  EXPECT_FALSE(view.choose(6)->isEnabled());
  // Ticking the box leaves the old name on show, yet the saved row comes out blank, as the last
  // check finds.
  EXPECT_EQ(view.printer(6)->text(), QStringLiteral("Laser_WKS"));

  view.save_bottom()->click();
  EXPECT_FALSE(view.isVisible());
  auto rows = read_printer_list(printer_list_path(env.rt));
  ASSERT_TRUE(rows);
  // The file began with one row; saving writes the whole list of 24.
  ASSERT_EQ(rows->size(), 24u);
  EXPECT_EQ(std::string(trim((*rows)[0].printer)), "Laser_SKL");
  EXPECT_EQ(std::string(trim((*rows)[6].printer)), "");
}

TEST_F(UstawDrukView, EscapeClosesWithoutSavingAndBothSaveButtonsSave) {
  {
    ui::ustaw_druk_view view(form);
    view.show();
    view.tick(0)->click();
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_FALSE(view.isVisible());
    EXPECT_EQ(test::read_bytes(printer_list_path(env.rt)), "\"WKS\"\t1\t\"Laser_WKS\"\r\n");
  }
  // A second form reads the untouched file, so the tick clicked above does not carry over.
  ustaw_druk_form again(env.rt);
  again.load();
  ui::ustaw_druk_view view(again);
  view.show();
  EXPECT_EQ(view.save_top()->text(), QStringLiteral("Zapisz"));
  view.save_top()->click();
  EXPECT_FALSE(view.isVisible());
  EXPECT_EQ(read_printer_list(printer_list_path(env.rt))->size(), 24u);
}

// The byte string is split before the d because d is a hex digit: written in one piece, it would
// be taken into the \xa2 escape.
TEST(ReportTextView, ShowsTheReportInItsCodeSet) {
  // "Łódź" in code page 852.
  EXPECT_EQ(ui::report_text("\x9d\xa2"
                            "d\xab",
                            "L"),
            QStringLiteral("Łódź"));
  ui::report_text_view view(QStringLiteral("Raport\r\nwiersz"), QStringLiteral("RAPORT.TXT"));
  view.show();
  EXPECT_TRUE(view.text()->isReadOnly());
  EXPECT_EQ(view.windowTitle(), QStringLiteral("RAPORT.TXT"));
  QTest::keyClick(&view, Qt::Key_Escape);
  EXPECT_FALSE(view.isVisible());
}

}  // namespace
}  // namespace hlv
