/*
 * Keeps each window on the stack, so its widgets are gone on return and the model passed in need
 * only outlive the call.
 */
#include "ui/dialogs/worktime/worktime_navigator.h"

#include "ui/dialogs/worktime/admin_opc_view.h"
#include "ui/dialogs/worktime/rjc_obj_view.h"

namespace hlv::ui {

void worktime_navigator::open_rjc_obj(rjc_obj& screen) {
  rjc_obj_view view(screen, current_window());
  show_and_wait(view, screen);
}

void worktime_navigator::open_admin_opc(admin_opc& browser) {
  admin_opc_view view(browser, current_window());
  view.exec();
}

}  // namespace hlv::ui
