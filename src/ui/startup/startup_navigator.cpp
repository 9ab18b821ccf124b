/*
 * Opens each window through open_screen(); the options model is a local variable, so it must stay
 * alive until that call returns.
 */
#include "ui/startup/startup_navigator.h"

#include "startup/opcje.h"
#include "ui/kit/screen.h"
#include "ui/startup/get_sys_dir_view.h"
#include "ui/startup/opcje_view.h"

namespace hlv::ui {

void startup_navigator::open_get_sys_dir(get_sys_dir& dialog) {
  open_screen<get_sys_dir_view>(dialog);
}

void startup_navigator::open_options() {
  opcje model(rt_);
  open_screen<opcje_view>(model);
}

}  // namespace hlv::ui
