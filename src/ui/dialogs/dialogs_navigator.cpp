#include "ui/dialogs/dialogs_navigator.h"

#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

#include "ui/dialogs/console/comm_line_view.h"
#include "ui/dialogs/contractors/dostawcy_view.h"
#include "ui/dialogs/games/games_view.h"
#include "ui/dialogs/help/rkm_help_view.h"
#include "ui/dialogs/signin/get_user_view.h"
#include "ui/dialogs/signin/small_forms_view.h"
#include "ui/dialogs/users/dr_kody_print.h"
#include "ui/dialogs/users/get_users_view.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/screen.h"

namespace hlv::ui {

// The family's help_obj: the help window and its model, which live until the next one. The
// window belongs to the window it was opened over, so that it takes taps while a modal screen
// (the user register) is open; should that window go first, it takes the help window along.
struct dialogs_navigator::help_window_state {
  // The view keeps using the model, so model has to be declared, and thus built, before view.
  explicit help_window_state(std::string_view key)
      : model(key), view(new rkm_help_view(model, current_window())) {}
  // The QPointer turns null if the parent window has already deleted the view, and deleting null
  // does nothing. The view goes here before the model member it refers to.
  ~help_window_state() { delete view.data(); }
  help_window_state(const help_window_state&) = delete;
  help_window_state& operator=(const help_window_state&) = delete;
  rkm_help model;
  QPointer<rkm_help_view> view;
};

// Both are defined here because help_window_state is incomplete in the header, and unique_ptr
// needs the full type to delete it.
dialogs_navigator::dialogs_navigator() = default;
dialogs_navigator::~dialogs_navigator() = default;

void dialogs_navigator::open_help(std::string_view key) {
  // The old window has to go before current_window() is asked for a parent. Otherwise the new help
  // could become a child of the old one and be deleted with it.
  help_.reset();
  help_ = std::make_unique<help_window_state>(key);
  help_->view->show();
  help_->view->raise();
  help_->view->activateWindow();
}

// Null before the first help call, and also when the parent window has taken the help window
// along.
rkm_help_view* dialogs_navigator::help_window() const {
  return help_ ? help_->view.data() : nullptr;
}

void dialogs_navigator::open_get_user(get_user& dialog) {
  open_screen<get_user_view>(dialog);
}

void dialogs_navigator::open_tak_nie(tak_nie& dialog) {
  open_screen<tak_nie_view>(dialog);
}

void dialogs_navigator::open_short_info(short_info& box) {
  open_screen<short_info_view>(box);
}

void dialogs_navigator::open_hist_zam(hist_zam& list) {
  open_screen<hist_zam_view>(list);
}

void dialogs_navigator::open_get_users(get_users& dialog) {
  open_screen<get_users_view>(dialog);
}

void dialogs_navigator::print_dr_kody(const dr_kody_report& report) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setDocName(qs(report.title));
  QPrintDialog dialog(&printer, current_window());
  dialog.setWindowTitle(qs(report.title));
  // Cancelling the dialog ends the call with nothing printed.
  if (dialog.exec() != QDialog::Accepted) return;
  // The ui:: is needed: inside the class the plain name finds this one-argument member first.
  ui::print_dr_kody(report, printer);
}

void dialogs_navigator::open_com_line(com_line& window) {
  open_screen<com_line_view>(window);
}

void dialogs_navigator::open_comm_line(comm_lib::comm_line& form) {
  open_screen<comm_line_view>(form);
}

void dialogs_navigator::open_games1(games1& screen) {
  open_screen<games1_view>(screen);
}

void dialogs_navigator::open_games2(games2& screen) {
  open_screen<games2_view>(screen);
}

void dialogs_navigator::open_dostawcy(supplier_register& dialog) {
  open_screen<supplier_register_view>(dialog);
}

}  // namespace hlv::ui
