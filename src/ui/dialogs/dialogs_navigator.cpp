#include "ui/dialogs/dialogs_navigator.h"

#include "ui/dialogs/signin/get_user_view.h"
#include "ui/dialogs/signin/small_forms_view.h"
#include "ui/kit/screen.h"

namespace hlv::ui {

void dialogs_navigator::open_get_user(get_user& dialog) {
  get_user_view view(dialog, current_window());
  view.exec();
}

void dialogs_navigator::open_tak_nie(tak_nie& dialog) {
  tak_nie_view view(dialog, current_window());
  view.exec();
}

void dialogs_navigator::open_short_info(short_info& box) {
  short_info_view view(box, current_window());
  view.exec();
}

void dialogs_navigator::open_hist_zam(hist_zam& list) {
  hist_zam_view view(list, current_window());
  view.exec();
}

}  // namespace hlv::ui
