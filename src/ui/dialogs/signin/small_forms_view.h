// The windows of the small dialogs on their base maly_form: in the middle of the screen and on
// top of every other window.
#pragma once

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include "dialogs/signin/small_forms.h"
#include "ui/kit/screen.h"

namespace hlv::ui {

// Shows each typed character of the box as `mark` ("*" for passwords, "#" for the register's
// general password).
void hide_as_stars(QLineEdit* box, char mark = '*');

template <class Model>
class maly_form_view : public model_dialog<Model> {
 protected:
  maly_form_view(Model& model, QWidget* parent, typename model_dialog<Model>::closing c)
      : model_dialog<Model>(model, parent, title_bar::system, c) {
    this->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  }
  void showEvent(QShowEvent* e) override {
    model_dialog<Model>::showEvent(e);
    QScreen* s = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    QRect area = s->availableGeometry();
    QRect frame = this->frameGeometry();
    frame.moveCenter(area.center());
    this->move(frame.topLeft());
  }
};

class tak_nie_view : public maly_form_view<tak_nie> {
  Q_OBJECT
 public:
  explicit tak_nie_view(tak_nie& model, QWidget* parent = nullptr);

 private:
  void render_state() override {}
  QLineEdit* typed_;
};

class short_info_view : public maly_form_view<short_info> {
  Q_OBJECT
 public:
  explicit short_info_view(short_info& model, QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void render_state() override {}
  QTimer timer_;
};

class hist_zam_view : public maly_form_view<hist_zam> {
  Q_OBJECT
 public:
  explicit hist_zam_view(hist_zam& model, QWidget* parent = nullptr);

 private:
  void render_state() override {}
};

}  // namespace hlv::ui
