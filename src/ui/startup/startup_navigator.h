// Opens the start-up area's windows: the working-folder dialog and the options screen, each
// over the window in front; every call returns when its window has closed.
#pragma once

#include "family/core/runtime.h"
#include "startup/w_kpr_t.h"

namespace hlv::ui {

class startup_navigator : public startup_screens {
 public:
  explicit startup_navigator(runtime& rt) : rt_(rt) {}
  void open_get_sys_dir(get_sys_dir& dialog) override;
  void open_options();

 private:
  runtime& rt_;
};

}  // namespace hlv::ui
