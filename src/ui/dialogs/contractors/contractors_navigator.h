// Opens the contractor dialogs' windows over the window in front; every call returns when
// its window has closed.
#pragma once

#include "dialogs/contractors/supplier_register.h"

namespace hlv::ui {

class contractors_navigator : public supplier_screens {
 public:
  void open_dostawcy(supplier_register& dialog) override;
};

}  // namespace hlv::ui
