#include "ui/kit/touch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QWidget>
#include <algorithm>

#include "family/program/colours.h"

namespace hlv::ui {

void apply_touch_style() {
  QFont f = QApplication::font();
  f.setPointSize(touch_font_pt);
  QApplication::setFont(f);
  qApp->setStyleSheet(QStringLiteral("QPushButton { min-height: %1px; padding: 4px 12px; }"
                                     "QLineEdit { min-height: 40px; }"
                                     "QLineEdit { lineedit-password-character: 42; }"
                                     "QCheckBox { spacing: 10px; }"
                                     "QCheckBox::indicator { width: 26px; height: 26px; }")
                          .arg(touch_height));
}

void make_touch_button(QAbstractButton* b) {
  b->setMinimumHeight(touch_height);
  b->setMinimumWidth(std::max(b->minimumWidth(), 120));
  if (b->accessibleName().isEmpty()) b->setAccessibleName(b->text().remove(QLatin1Char('&')));
}

void show_toggle(QAbstractButton* b, bool selected) {
  const rgb_color c = toggle_color(selected);
  b->setStyleSheet(QStringLiteral("background: rgb(%1, %2, %3); color: rgb(%4, %5, %6);")
                       .arg(c.red)
                       .arg(c.green)
                       .arg(c.blue)
                       .arg(toggle_text.red)
                       .arg(toggle_text.green)
                       .arg(toggle_text.blue));
  b->setProperty("selected", selected);
  b->setAccessibleDescription(selected ? QStringLiteral("zaznaczony")
                                       : QStringLiteral("niezaznaczony"));
}

void take_digits(QLineEdit* field, std::size_t most) {
  field->setMaxLength(static_cast<int>(most));
  field->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("\\d{0,%1}").arg(most)), field));
}

void name_controls(QWidget* root) {
  for (QLabel* label : root->findChildren<QLabel*>()) {
    if (label->accessibleName().isEmpty()) label->setAccessibleName(label->text());
    if (QWidget* field = label->buddy(); field && field->accessibleName().isEmpty())
      field->setAccessibleName(label->text().remove(QLatin1Char('&')));
  }
  for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
    if (b->accessibleName().isEmpty()) b->setAccessibleName(b->text().remove(QLatin1Char('&')));
}

}  // namespace hlv::ui
