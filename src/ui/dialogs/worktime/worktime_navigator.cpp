/*
 * Pairs each work-time model with the view class that shows it and leaves the opening of the
 * window to open_screen.
 */
#include "ui/dialogs/worktime/worktime_navigator.h"

#include "ui/dialogs/worktime/admin_opc_view.h"
#include "ui/dialogs/worktime/rjc_obj_view.h"
#include "ui/kit/screen.h"

namespace hlv::ui {

void worktime_navigator::open_rjc_obj(rjc_obj& screen) {
  open_screen<rjc_obj_view>(screen);
}

void worktime_navigator::open_admin_opc(admin_opc& browser) {
  open_screen<admin_opc_view>(browser);
}

}  // namespace hlv::ui
