// Opens the real windows that the screen models ask for, each modal over the one before.
#pragma once

#include "common/runtime.h"
#include "intake/board.h"
#include "startup/startup.h"

namespace hlv::ui {

class navigator : public startup_screens, public board_navigator {
 public:
  explicit navigator(runtime& rt) : rt_(rt) {}
  void open_get_sys_dir(get_sys_dir& dialog) override;
  void open_order_list(int slot) override;
  void open_options() override;

 private:
  runtime& rt_;
};

}  // namespace hlv::ui
