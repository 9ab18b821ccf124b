#include "ui/dialogs/printers/printers_navigator.h"

#include "ui/dialogs/printers/ustaw_druk_view.h"
#include "ui/kit/screen.h"

namespace hlv::ui {

void printers_navigator::open_ustaw_druk(ustaw_druk_form& form) {
  open_screen<ustaw_druk_view>(form);
}

}  // namespace hlv::ui
