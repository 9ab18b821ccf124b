// The biorhythm windows as painted: pixels of the chart and of the bars.
#include "ui/dialogs/games/games_view.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include "support/qt_app.h"
#include "support/test_env.h"

namespace hlv {
namespace {

QImage painted(QWidget* w) {
  return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(Games1View, TheChartOfTodayAtItsPixels) {
  test::test_env env;  // 2026.12.22
  games1 model(env.rt);
  ui::games1_view view(model);
  EXPECT_EQ(view.windowTitle(), QStringLiteral("Biorytmy"));
  EXPECT_TRUE(view.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(view.birth_box()->text(), QStringLiteral("2026.12.22"));
  view.chart()->setFixedSize(chart_width, chart_height);
  QImage img = painted(view.chart());
  const QColor black(0, 0, 0), white(255, 255, 255), green(0, 255, 0), blue(0, 0, 255),
      red(255, 0, 0);
  struct pixel {
    int x, y;
    QColor colour;
  };
  const pixel pixels[] = {
      {712, 160, black}, {712, 161, black}, {712, 162, white}, {712, 159, white},  // the axis
      {401, 131, black}, {402, 188, black}, {403, 131, white}, {401, 129, white},  // the day
      {20, 156, black},  {21, 156, white},  {20, 154, white},                      // another day
      {404, 164, red},                      // on the birth date all dots sit on the axis
      {544, 14, blue},   {824, 314, blue},  // the psychic peak and trough
  };
  for (const auto& p : pixels) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    EXPECT_EQ(img.pixelColor(p.x, p.y), p.colour);
  }
  // The physical dot of point 26 (six days on), in green.
  const chart_shape& dot = model.shapes()[1 + 25 * 4];
  EXPECT_EQ(img.pixelColor(dot.left + 4, dot.top + 4), green);
  // A later birth date: the chart follows the box.
  view.birth_box()->setDate(QDate(2026, 12, 15));
  EXPECT_EQ(model.birth(), (date{2026, 12, 15}));
  img = painted(view.chart());
  EXPECT_EQ(img.pixelColor(404, 164), white);  // the dots left the axis on the day
  // A birth in the future leaves the chart as it was.
  view.birth_box()->setDate(QDate(2027, 1, 1));
  EXPECT_EQ(painted(view.chart()), img);
}

TEST(Games2View, TheBarsOfTheStartAndTheirWidths) {
  test::test_env env;
  games2 model(env.rt);
  ui::games2_view view(model);
  EXPECT_EQ(view.windowTitle(), QStringLiteral("Powinowactwa"));
  EXPECT_EQ(view.first_box()->text(), QStringLiteral("2026.12.12"));
  EXPECT_EQ(view.second_box()->text(), QStringLiteral("2026.12.02"));
  test::lay_out_at(view, QSize(1000, view.sizeHint().height()));
  const char* labels[] = {"Cykl fizyczny -  13 %", "Cykl psychiczny -  29 %",
                          "Cykl intelektualny -  39 %"};
  const int widths[] = {122, 267, 369};
  const QColor colours[] = {QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 0, 0)};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(view.label(i)->text(), QString::fromUtf8(labels[i]));
    ASSERT_GE(view.bar(i)->width(), games2::full_bar);
    QImage img = painted(view.bar(i));
    EXPECT_EQ(img.pixelColor(widths[i] - 1, 10), colours[i]);
    EXPECT_NE(img.pixelColor(widths[i], 10), colours[i]);
  }
  view.second_box()->setDate(QDate(2026, 12, 12));
  EXPECT_EQ(view.label(0)->text(), QStringLiteral("Cykl fizyczny - 100 %"));
  EXPECT_EQ(painted(view.bar(2)).pixelColor(games2::full_bar - 1, 10), colours[2]);
  test::when_modal([](QWidget* w) { test::button(w, "Powrót do pracy")->click(); });
  view.exec();
  EXPECT_TRUE(model.closed());
}

TEST(GamesViews, FitASmallTabletScreen) {
  test::test_env env;
  games1 m1(env.rt);
  games2 m2(env.rt);
  ui::games1_view v1(m1);
  ui::games2_view v2(m2);
  for (QWidget* w : {static_cast<QWidget*>(&v1), static_cast<QWidget*>(&v2)}) {
    SCOPED_TRACE(w->windowTitle().toStdString());
    EXPECT_LE(w->minimumSizeHint().width(), 1000);
    EXPECT_LE(w->minimumSizeHint().height(), 720);
    test::lay_out_at(*w, QSize(1000, 700));
    EXPECT_EQ(test::controls_outside(*w), QStringList{});
  }
}

}  // namespace
}  // namespace hlv
