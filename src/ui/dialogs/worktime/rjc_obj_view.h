// The window of the work-time screen rjc_obj: the clock, the date label, the day list, the
// info box and the three buttons; no window buttons. A Qt timer runs for each of the model's
// timers while the model has it running.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <array>

#include "dialogs/worktime/rjc_obj.h"
#include "ui/kit/screen.h"

namespace hlv::ui {

class rjc_obj_view : public model_dialog<rjc_obj> {
  Q_OBJECT
 public:
  explicit rjc_obj_view(rjc_obj& model, QWidget* parent = nullptr);
  // Opens the model and shows its state; the navigator calls it before exec().
  void start();
  QTimer* timer(rjc_timer t) const { return timers_[static_cast<std::size_t>(t)]; }
  // What the Qt timer of `t` does when it times out.
  void tick(rjc_timer t);

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void render_state() override;
  void sync_timers();

  QLabel* clock_;
  QLabel* date_;
  QTableWidget* list_;
  QLineEdit* info_;
  QPushButton *in_, *out_, *close_;
  std::array<QTimer*, 4> timers_{};
  std::array<unsigned, 4> seen_{};
};

}  // namespace hlv::ui
