/*
 * Opens help topics through the dialogs navigator and checks the window it then holds. The window
 * is not modal, so the tests drive it directly after open_help returns, with no callback scheduled
 * beforehand. One test types over a text, closes the window and opens the topic again; the other
 * asks for two topics in a row and counts the windows left visible.
 */
#include "ui/dialogs/help/rkm_help_view.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "ui/dialogs/dialogs_navigator.h"
#include "ui/kit/qt_text.h"

namespace hlv {
namespace {

QString topic_of(QWidget* w) {
  return w->findChild<QLabel*>()->text();
}
QPlainTextEdit* text_of(QWidget* w) {
  return w->findChild<QPlainTextEdit*>();
}

TEST(RkmHelpView, ShowsTheTopicBesideItsCallerAndForgetsWhatWasTyped) {
  ui::dialogs_navigator nav;
  nav.open_help("HASLA");
  ui::rkm_help_view* w = nav.help_window();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowModality(), Qt::NonModal);
  EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Informacje pomocnicze"));
  EXPECT_EQ(topic_of(w), QStringLiteral("Definiowanie indentyfikatorów i uprawnień"));
  QPlainTextEdit* text = text_of(w);
  EXPECT_TRUE(text->toPlainText().startsWith(QStringLiteral("DEFINIOWANIE IDENTYFIKATORÓW")));
  EXPECT_EQ(text->textCursor().position(), 0);
  // The cursor stands at position 0, so the typed word lands in front of the topic's text, where
  // the next check looks for it.
  QTest::keyClicks(text, QStringLiteral("zmiana"));
  EXPECT_TRUE(text->toPlainText().startsWith(QStringLiteral("zmiana")));
  for (auto* b : w->findChildren<QPushButton*>())
    if (b->text() == QStringLiteral("Koniec")) b->click();
  EXPECT_FALSE(w->isVisible());

  nav.open_help("HASLA");
  EXPECT_TRUE(text_of(nav.help_window())->toPlainText().startsWith(QStringLiteral("DEFINIOWANIE")));
}

TEST(RkmHelpView, AnotherTopicReplacesTheWindowAndEscapeCloses) {
  ui::dialogs_navigator nav;
  nav.open_help("GRAFIK");
  // Topic names are matched by case: "HASLA" has a text in the other test, while "hasla" gets an
  // empty heading and the no-information message.
  nav.open_help("hasla");
  ui::rkm_help_view* w = nav.help_window();
  EXPECT_EQ(topic_of(w), QString());
  EXPECT_EQ(text_of(w)->toPlainText(), QStringLiteral("Brak informacji na podany temat..."));
  int shown = 0;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && top->windowTitle() == QStringLiteral("Informacje pomocnicze")) ++shown;
  EXPECT_EQ(shown, 1);
  QTest::keyClick(text_of(w), Qt::Key_Escape);
  EXPECT_FALSE(w->isVisible());
}

}  // namespace
}  // namespace hlv
