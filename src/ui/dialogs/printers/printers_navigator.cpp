/*
 * Runs the printer settings form over the current window and returns once it has closed.
 */
#include "ui/dialogs/printers/printers_navigator.h"

#include "ui/dialogs/printers/ustaw_druk_view.h"
#include "ui/kit/screen.h"

namespace hlv::ui {

void printers_navigator::open_ustaw_druk(ustaw_druk_form& form) {
  ustaw_druk_view view(form, current_window());
  view.exec();
}

}  // namespace hlv::ui
