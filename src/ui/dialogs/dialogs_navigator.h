// Opens the family dialogs' windows, each over the window in front; every call returns when
// its window has closed (the help window excepted, which stays beside its caller).
#pragma once

#include "dialogs/signin/get_user.h"

namespace hlv::ui {

class dialogs_navigator : public signin_screens {
 public:
  void open_get_user(get_user& dialog) override;
  void open_tak_nie(tak_nie& dialog) override;
  void open_short_info(short_info& box) override;
  void open_hist_zam(hist_zam& list) override;
};

}  // namespace hlv::ui
