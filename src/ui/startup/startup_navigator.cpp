/*
 * Runs each start-up window as a local object that goes when the call returns.
 */
#include "ui/startup/startup_navigator.h"

#include "startup/options.h"
#include "ui/kit/screen.h"
#include "ui/startup/options_view.h"
#include "ui/startup/working_folder_view.h"

namespace hlv::ui {

void startup_navigator::open_get_sys_dir(get_sys_dir& dialog) {
  working_folder_view view(dialog, current_window());
  view.exec();
}

void startup_navigator::open_options() {
  // Declared before the view and so destroyed after it: the view's destructor still calls the
  // model.
  opcje model(rt_);
  options_view view(model, current_window());
  view.exec();
}

}  // namespace hlv::ui
