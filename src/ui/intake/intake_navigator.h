// Opens the intake area's windows: an advisor's order list, the intake card over it and the
// checklist over the card, each over the window in front; every call returns when its
// window has closed.
#pragma once

#include "family/core/runtime.h"
#include "intake/akt_zlec.h"
#include "intake/zlecenia.h"

namespace hlv::ui {

class intake_navigator : public order_list_navigator, public card_navigator {
 public:
  explicit intake_navigator(runtime& rt) : rt_(rt) {}
  void open_order_list(int slot);
  void open_intake_card(const c_zlec& rows, int order, int slot) override;
  void open_checklist() override;

 private:
  runtime& rt_;
};

}  // namespace hlv::ui
