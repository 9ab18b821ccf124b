#include "ui/intake/intake_navigator.h"

#include "intake/checklist.h"
#include "ui/intake/checklist_view.h"
#include "ui/intake/intake_card_view.h"
#include "ui/intake/order_list_view.h"
#include "ui/kit/screen.h"

namespace hlv::ui {

void intake_navigator::open_order_list(int slot) {
  zlecenia model(rt_, *this, slot);
  order_list_view view(model, current_window());
  // Loading shows its progress over the window.
  show_and_wait(view, model);
}

void intake_navigator::open_intake_card(const c_zlec& rows, int order, int slot) {
  akt_zlec model(rt_, rows, *this, order, slot);
  // The opening fetches, merges and sends before the advisor sees the card.
  model.open();
  intake_card_view view(model, current_window());
  show_and_wait(view, model);
}

void intake_navigator::open_checklist() {
  list_k_o model(rt_);
  model.activate();
  checklist_view view(model, current_window());
  if (model.maximize()) view.setWindowState(Qt::WindowMaximized);
  view.exec();
}

}  // namespace hlv::ui
