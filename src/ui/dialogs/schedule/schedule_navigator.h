// Opens the schedule's windows, each over the window in front; every call returns when its
// window has closed.
#pragma once

#include "dialogs/schedule/shape_kal.h"

namespace hlv::ui {

class schedule_navigator : public schedule_screens {
 public:
  void open_graf_dnia(graf_dnia& form) override;
  void open_crm_old(crm_old& form) override;
  void open_kal_mies(kal_mies& screen) override;
};

}  // namespace hlv::ui
