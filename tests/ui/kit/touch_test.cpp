#include "ui/kit/touch.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace hlv {
namespace {

// Types `text` into `field` one key at a time, as a keyboard would (also letters that
// QTest::keyClicks cannot send).
void type(QLineEdit* field, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(field, &press);
  }
}

TEST(TakeDigits, KeepsTheDigitsTypedUpToTheLimit) {
  struct {
    std::size_t most;
    const char* typed;  // UTF-8
    const char* kept;
  } cases[] = {
      {4, "12a34", "1234"},   // a letter among the digits is refused alone
      {4, "123456", "1234"},  // what is past the limit is refused
      {3, "-1 2.3", "123"},   // sign, space and decimal point are no digits
      {4, "²٣4", "4"},        // digits of other scripts are not the family's digits
      {10, "0012", "0012"},   // leading zeros stay: codes are texts
  };
  for (const auto& c : cases) {
    QLineEdit field;
    ui::take_digits(&field, c.most);
    type(&field, QString::fromUtf8(c.typed));
    EXPECT_EQ(field.text(), QString::fromUtf8(c.kept)) << c.typed;
  }
}

TEST(NameControls, ControlsTakeTheNameTheUserReads) {
  QWidget root;
  auto* surname_label = new QLabel(QStringLiteral("&Nazwisko"), &root);
  auto* surname = new QLineEdit(&root);
  surname_label->setBuddy(surname);
  auto* code_label = new QLabel(QStringLiteral("Kod"), &root);
  auto* code = new QLineEdit(&root);
  code->setAccessibleName(QStringLiteral("Kod dostawcy"));
  code_label->setBuddy(code);
  auto* save = new QPushButton(QStringLiteral("&Zapisz"), &root);
  auto* wash = new QCheckBox(QStringLiteral("Mycie pojazdu"), &root);
  auto* unlabelled = new QLineEdit(&root);

  ui::name_controls(&root);
  EXPECT_EQ(surname->accessibleName(), QStringLiteral("Nazwisko"));
  EXPECT_EQ(code->accessibleName(), QStringLiteral("Kod dostawcy"));  // a name given stays
  EXPECT_EQ(save->accessibleName(), QStringLiteral("Zapisz"));
  EXPECT_EQ(wash->accessibleName(), QStringLiteral("Mycie pojazdu"));
  EXPECT_EQ(code_label->accessibleName(), QStringLiteral("Kod"));
  EXPECT_TRUE(unlabelled->accessibleName().isEmpty());
}

// A finger that moves over the list's buttons scrolls the list; the button it started on
// is not pressed by the release.
TEST(DragToScroll, ADragStartedOnAButtonScrollsInsteadOfPressingIt) {
  QScrollArea area;
  auto* content = new QWidget;
  auto* rows = new QVBoxLayout(content);
  QPushButton* first = nullptr;
  for (int i = 0; i < 30; ++i) {
    auto* b = new QPushButton(QStringLiteral("Wiersz %1").arg(i + 1));
    b->setMinimumHeight(ui::touch_height);
    rows->addWidget(b);
    if (!first) first = b;
  }
  area.setWidget(content);
  area.resize(300, 400);
  area.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
  ui::drag_to_scroll(&area);
  QSignalSpy clicked(first, &QPushButton::clicked);

  // The finger's place on the screen; the button moves away under it as the list scrolls.
  const QPoint at = first->rect().center(), screen_at = first->mapToGlobal(at);
  auto send = [&](QEvent::Type type, int up, Qt::MouseButtons held) {
    const QPoint global = screen_at - QPoint(0, up);
    QMouseEvent e(type, first->mapFromGlobal(global), global, Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(first, &e);
  };
  send(QEvent::MouseButtonPress, 0, Qt::LeftButton);
  send(QEvent::MouseMove, 60, Qt::LeftButton);
  send(QEvent::MouseMove, 150, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, 150, Qt::NoButton);
  EXPECT_EQ(area.verticalScrollBar()->value(), 150);
  EXPECT_EQ(clicked.count(), 0);
  EXPECT_FALSE(first->isDown());

  // A tap without a drag is still a tap.
  QTest::mouseClick(first, Qt::LeftButton, Qt::NoModifier, first->rect().center());
  EXPECT_EQ(clicked.count(), 1);
}

}  // namespace
}  // namespace hlv
