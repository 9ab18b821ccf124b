// The program's navigator: the board's and the start-up's screens, from the navigators of
// their areas.
#pragma once

#include "family/core/runtime.h"
#include "intake/main_t.h"
#include "startup/w_kpr_t.h"
#include "ui/intake/intake_navigator.h"
#include "ui/startup/startup_navigator.h"

namespace hlv::ui {

class navigator : public startup_screens, public board_navigator {
 public:
  explicit navigator(runtime& rt) : startup_(rt), intake_(rt) {}
  void open_get_sys_dir(get_sys_dir& dialog) override { startup_.open_get_sys_dir(dialog); }
  void open_order_list(int slot) override { intake_.open_order_list(slot); }
  void open_options() override { startup_.open_options(); }

 private:
  startup_navigator startup_;
  intake_navigator intake_;
};

}  // namespace hlv::ui
