/*
 * Opens each screen over the window in front and returns to the caller once it has closed. Except
 * for the working folder, the model is a local made before its view, so it outlives the view that
 * refers to it.
 */
#include "ui/program/navigator.h"

#include <QApplication>

#include "intake/checklist.h"
#include "startup/options.h"
#include "ui/intake/checklist_view.h"
#include "ui/intake/intake_card_view.h"
#include "ui/intake/order_list_view.h"
#include "ui/startup/options_view.h"
#include "ui/startup/working_folder_view.h"

namespace hlv::ui {

namespace {
QWidget* current_window() {
  // A modal window comes first, because the next screen has to open over the one that blocks the
  // others.
  if (QWidget* w = QApplication::activeModalWidget()) return w;
  return QApplication::activeWindow();
}
}  // namespace

void navigator::open_get_sys_dir(get_sys_dir& dialog) {
  working_folder_view view(dialog, current_window());
  view.exec();
}

void navigator::open_order_list(int slot) {
  zlecenia model(rt_, *this, slot);
  order_list_view view(model, current_window());
  view.show();
  view.start();  // loading shows its progress over the window
  // Loading may already have closed the screen; exec() would show it again and wait.
  if (!model.closed()) view.exec();
}

void navigator::open_options() {
  opcje model(rt_);
  options_view view(model, current_window());
  view.exec();
}

void navigator::open_intake_card(const c_zlec& rows, int order, int slot) {
  akt_zlec model(rt_, rows, *this, order, slot);
  // The opening fetches, merges and sends before the advisor sees the card.
  model.open();
  intake_card_view view(model, current_window());
  view.show();
  view.start();
  if (!model.closed()) view.exec();
}

void navigator::open_checklist() {
  list_k_o model(rt_);
  model.activate();
  checklist_view view(model, current_window());
  if (model.maximize()) view.setWindowState(Qt::WindowMaximized);
  view.exec();
}

}  // namespace hlv::ui
