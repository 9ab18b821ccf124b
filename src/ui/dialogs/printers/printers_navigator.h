// Opens the printer settings form over the window in front.
#pragma once

#include "dialogs/printers/ustaw_druk.h"

namespace hlv::ui {

class printers_navigator : public printers_screens {
 public:
  void open_ustaw_druk(ustaw_druk_form& form) override;
};

}  // namespace hlv::ui
