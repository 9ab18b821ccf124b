// Opens the real windows that the screen models ask for, each over the one before; every
// call returns when its window has closed.
#pragma once

#include "family/core/runtime.h"
#include "intake/board.h"
#include "intake/intake_card.h"
#include "intake/order_list.h"
#include "startup/startup.h"

namespace hlv::ui {

class navigator : public startup_screens,
                  public board_navigator,
                  public order_list_navigator,
                  public card_navigator {
 public:
  explicit navigator(runtime& rt) : rt_(rt) {}
  void open_get_sys_dir(get_sys_dir& dialog) override;
  void open_order_list(int slot) override;
  void open_options() override;
  void open_intake_card(const c_zlec& rows, int order, int slot) override;
  void open_checklist() override;

 private:
  runtime& rt_;
};

}  // namespace hlv::ui
