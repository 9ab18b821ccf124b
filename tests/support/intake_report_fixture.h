// An intake card on screen for the report tests: order 4711 of advisor slot 1 (folder
// doks_000001), the shop's header lines, a vehicle picture in the working folder and a local
// share as the exchange folder.
#pragma once

#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "family/program/installation.h"
#include "intake/akt_zlec.h"
#include "intake/c_zlec.h"
#include "intake/list_k_o.h"
#include "support/command_output.h"
#include "support/intake_screens.h"
#include "support/order_list_line.h"
#include "support/test_env.h"
#include "ui/intake/akt_zlec_view.h"
#include "ui/kit/qt_text.h"
#include "workshop/advisors.h"
#include "workshop/connection.h"

namespace hlv::test {

struct report_card {
  explicit report_card(test_env& e) : env(e) {
    namespace fs = std::filesystem;
    create_advisors(env.rt);
    create_connection(env.rt);
    set_advisor(env.rt, 1, {"Jan", "Nowak", 7, 1});
    env.rt.vars().set("tb_wyn", array(14, 2, 0.0));
    set_company_lines(
        env.rt, {ui::cp(QStringLiteral("Auto-Serwis Łąka")), "ul. Polna 1", "00-001 Warszawa"});
    fs::create_directories(env.tmp / "doks_000001");
    // A picture of the passenger car: grey body on white, so that the marks stand out.
    QImage pic(600, 400, QImage::Format_RGB32);
    pic.fill(Qt::white);
    {
      QPainter p(&pic);
      p.setBrush(QColor(120, 120, 120));
      p.drawRoundedRect(60, 120, 480, 160, 40, 40);
      p.drawEllipse(120, 240, 80, 80);
      p.drawEllipse(400, 240, 80, 80);
    }
    pic.save(QString::fromStdString((env.tmp / "pic_ost.JPG").string()), "JPG");
  }
  void use_share() {
    std::filesystem::create_directories(share.path());
    env.rt.vars().set("con_lok", 1.0);
    env.rt.vars().set("con_pth", share.path().string());
  }
  // Opens the card: fetched, merged, sent, then shown.
  void open() {
    rows.read_text(test::order_list_line({.zlecenie = 4711, .nr_rej_pl = "WE 12345"}) + "\r\n");
    model = std::make_unique<akt_zlec>(env.rt, rows, nav, 4711, 1);
    model->open();
    view = std::make_unique<ui::akt_zlec_view>(*model);
    view->show();
    view->start();
  }
  // The customer signs: two strokes dragged over the signature area.
  void sign() {
    ui::signature_pad* pad = view->signature();
    for (int row : {60, 120}) {
      QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(40, row));
      for (int x = 60; x <= 560; x += 20) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, row + (x / 20 % 2 ? 30 : -30)),
                         pad->mapToGlobal(QPointF(x, row)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(pad, &move);
      }
      QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(560, row));
    }
  }
  // "Wydruk", then the menu's choice `which`.
  void choose(const QString& which) {
    QMenu* menu = view->report_button()->menu();
    ASSERT_NE(menu, nullptr);
    for (QAction* a : menu->actions())
      if (a->text() == which) return a->trigger();
    FAIL() << "no menu entry " << which.toStdString();
  }
  std::filesystem::path advisor_folder() const { return env.tmp / "doks_000001"; }

  test_env& env;
  temp_folder share;
  c_zlec rows;
  no_checklist nav;
  std::unique_ptr<akt_zlec> model;
  std::unique_ptr<ui::akt_zlec_view> view;
};

// The text of a PDF as pdftotext lays it out.
inline std::string pdf_text(const std::filesystem::path& pdf) {
  return command_output("pdftotext -layout '" + pdf.string() + "' -").value_or("");
}
inline int pdf_pages(const std::filesystem::path& pdf) {
  auto n = command_output("pdfinfo '" + pdf.string() + "' | sed -n 's/^Pages: *//p'");
  return n ? std::stoi(*n) : 0;
}

}  // namespace hlv::test
