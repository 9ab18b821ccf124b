#include "ui/intake/intake_navigator.h"

#include "intake/list_k_o.h"
#include "ui/intake/akt_zlec_view.h"
#include "ui/intake/list_k_o_view.h"
#include "ui/intake/zlecenia_view.h"
#include "ui/kit/screen.h"

namespace hlv::ui {

void intake_navigator::open_order_list(int slot) {
  zlecenia model(rt_, *this, slot);
  // Loading shows its progress over the window.
  open_screen<zlecenia_view>(model);
}

void intake_navigator::open_intake_card(const c_zlec& rows, int order, int slot) {
  akt_zlec model(rt_, rows, *this, order, slot);
  // The opening fetches, merges and sends before the advisor sees the card.
  model.open();
  open_screen<akt_zlec_view>(model);
}

void intake_navigator::open_checklist() {
  list_k_o model(rt_);
  model.activate();
  open_screen<list_k_o_view>(model);
}

}  // namespace hlv::ui
