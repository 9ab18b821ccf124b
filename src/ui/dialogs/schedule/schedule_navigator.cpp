/*
 * Runs each form in a modal window on the stack: exec() blocks until it closes, so the model
 * passed in must live as long as the call.
 */
#include "ui/dialogs/schedule/schedule_navigator.h"

#include "ui/dialogs/schedule/crm_old_view.h"
#include "ui/dialogs/schedule/graf_dnia_view.h"
#include "ui/dialogs/schedule/kal_mies_view.h"

namespace hlv::ui {

void schedule_navigator::open_graf_dnia(graf_dnia& form) {
  graf_dnia_view view(form, current_window());
  view.exec();
}

void schedule_navigator::open_crm_old(crm_old& form) {
  crm_old_view view(form, current_window());
  view.exec();
}

void schedule_navigator::open_kal_mies(kal_mies& screen) {
  kal_mies_view view(screen, current_window());
  view.exec();
}

}  // namespace hlv::ui
