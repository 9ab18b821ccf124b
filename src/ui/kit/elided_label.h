// A one-line label that never asks for more width than its window has: a text longer than
// the room is cut with "...", and the whole text stays its tool tip and accessible name.
#pragma once

#include <QLabel>

namespace hlv::ui {

class elided_label : public QLabel {
  Q_OBJECT
 public:
  explicit elided_label(const QString& text, QWidget* parent = nullptr);
  void set_full_text(const QString& text);
  const QString& full_text() const { return full_; }
  // The text as it stands on the screen now.
  QString shown_text() const;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString full_;
};

}  // namespace hlv::ui
