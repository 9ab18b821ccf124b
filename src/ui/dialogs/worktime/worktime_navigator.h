// Opens the work-time screens' windows, each over the window in front; every call returns
// when its window has closed.
#pragma once

#include "dialogs/worktime/rjc_obj.h"

namespace hlv::ui {

class worktime_navigator : public worktime_screens {
 public:
  void open_rjc_obj(rjc_obj& screen) override;
  void open_admin_opc(admin_opc& browser) override;
};

}  // namespace hlv::ui
