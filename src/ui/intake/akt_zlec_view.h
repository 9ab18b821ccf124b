// The window of the intake card: order header, the pages "Informacje podstawowe" and "Uwagi",
// the vehicle picture with its damage marks, "ZAPISZ" and "Koniec pracy".
#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <map>
#include <vector>

#include "intake/akt_zlec.h"
#include "ui/intake/signature_pad.h"
#include "ui/kit/screen.h"

namespace hlv::ui {

// One damage mark: a tick box without a caption over the vehicle picture.
class ch_graf : public QCheckBox {
  Q_OBJECT
 public:
  explicit ch_graf(QWidget* parent);
};

// The picture area: shows the vehicle picture, follows the pointer and takes the taps that
// place marks. Its size is fixed, so that mark coordinates mean the same on every tablet.
class picture_area : public QWidget {
  Q_OBJECT
 public:
  static constexpr int area_width = 600;
  static constexpr int area_height = 400;
  explicit picture_area(QWidget* parent = nullptr);
  void show_picture(const vehicle_picture& p);

 signals:
  void pointer_moved(int x, int y);
  void tapped(int x, int y);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  QPixmap pixmap_;
  QString loaded_, placeholder_;
  bool stretched_ = false;
};

class akt_zlec_view : public model_dialog<akt_zlec> {
  Q_OBJECT
 public:
  explicit akt_zlec_view(akt_zlec& model, QWidget* parent = nullptr);
  // Shows the card as the model's opening left it; the navigator calls it.
  void start();
  using model_dialog::render;

  QPushButton* toggle(card_toggle t) const { return toggles_.at(t); }
  QLineEdit* odometer() const { return odometer_; }
  picture_area* picture() const { return picture_; }
  const std::vector<ch_graf*>& mark_boxes() const { return marks_; }
  QLineEdit* mark_count() const { return count_; }
  QPushButton* report_button() const { return report_; }
  signature_pad* signature() const { return signature_; }

  // "Wydruk": through the print dialog, or as a PDF in the advisor folder. Both first keep
  // the customer's signature as a picture beside the record.
  void print_report();
  void save_report_pdf();

 private:
  void render_state() override;
  void render_marks();
  void keep_signature();
  QTabWidget* pages_;
  QLineEdit* odometer_;
  std::map<card_toggle, QPushButton*> toggles_;
  picture_area* picture_;
  QLineEdit *x_, *y_, *count_;
  QPlainTextEdit* notes_;
  signature_pad* signature_;
  QPushButton* report_;
  std::vector<ch_graf*> marks_;
  int shown_activation_ = -1;
};

}  // namespace hlv::ui
