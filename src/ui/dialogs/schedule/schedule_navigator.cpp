#include "ui/dialogs/schedule/schedule_navigator.h"

#include "ui/dialogs/schedule/crm_old_view.h"
#include "ui/dialogs/schedule/graf_dnia_view.h"
#include "ui/dialogs/schedule/kal_mies_view.h"
#include "ui/kit/screen.h"

namespace hlv::ui {

void schedule_navigator::open_graf_dnia(graf_dnia& form) {
  open_screen<graf_dnia_view>(form);
}

void schedule_navigator::open_crm_old(crm_old& form) {
  open_screen<crm_old_view>(form);
}

void schedule_navigator::open_kal_mies(kal_mies& screen) {
  open_screen<kal_mies_view>(screen);
}

}  // namespace hlv::ui
