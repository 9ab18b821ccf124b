/*
 * Runs the supplier register's window over the current one; exec() blocks until it closes.
 */
#include "ui/dialogs/contractors/contractors_navigator.h"

#include "ui/dialogs/contractors/supplier_register_view.h"

namespace hlv::ui {

void contractors_navigator::open_dostawcy(supplier_register& dialog) {
  supplier_register_view view(dialog, current_window());
  view.exec();
}

}  // namespace hlv::ui
