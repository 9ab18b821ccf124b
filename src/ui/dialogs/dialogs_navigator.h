// Opens the family dialogs' windows, each over the window in front; every call returns when
// its window has closed (the help window excepted, which stays beside its caller).
#pragma once

#include <memory>

#include "dialogs/console/comm_line.h"
#include "dialogs/contractors/dostawcy.h"
#include "dialogs/games/games.h"
#include "dialogs/help/rkm_help.h"
#include "dialogs/signin/get_user.h"
#include "dialogs/users/get_users.h"

namespace hlv::ui {

class rkm_help_view;

class dialogs_navigator : public signin_screens,
                          public users_screens,
                          public console_screens,
                          public games_screens,
                          public supplier_screens {
 public:
  dialogs_navigator();
  ~dialogs_navigator() override;
  dialogs_navigator(const dialogs_navigator&) = delete;
  dialogs_navigator& operator=(const dialogs_navigator&) = delete;

  void open_get_user(get_user& dialog) override;
  void open_tak_nie(tak_nie& dialog) override;
  void open_short_info(short_info& box) override;
  void open_hist_zam(hist_zam& list) override;
  // The help window stays open beside its caller; the one opened before goes.
  void open_help(std::string_view key) override;
  rkm_help_view* help_window() const;
  void open_get_users(get_users& dialog) override;
  // Qt's print dialog; its "print to file" gives the report as a PDF.
  void print_dr_kody(const dr_kody_report& report) override;
  void open_com_line(com_line& window) override;
  // The class is shown first and asks for its access phrase itself.
  void open_comm_line(comm_lib::comm_line& form) override;
  void open_games1(games1& screen) override;
  void open_games2(games2& screen) override;
  void open_dostawcy(supplier_register& dialog) override;

 private:
  struct help_window_state;
  std::unique_ptr<help_window_state> help_;
};

}  // namespace hlv::ui
