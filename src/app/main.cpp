// HLV_KPR_T: the vehicle reception program for the workshop's tablet.
#include <QLibraryInfo>
#include <QLocale>
#include <QShortcut>
#include <QTranslator>
#include <filesystem>

#include "family/core/clock.h"
#include "family/core/runtime.h"
#include "family/files/file_copy.h"
#include "family/tables/table_registry.h"
#include "intake/main_t.h"
#include "startup/w_kpr_t.h"
#include "ui/intake/main_t_view.h"
#include "ui/kit/touch.h"
#include "ui/program/main_window.h"
#include "ui/program/navigator.h"
#include "ui/program/program_application.h"
#include "ui/program/qt_port.h"

int main(int argc, char** argv) {
  // An exception that a slot or an event handler lets out is told to the user, not the end.
  hlv::ui::program_application app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("HLV_KPR_T"));
  hlv::ui::apply_touch_style();
  // The program speaks Polish; so do Qt's own dialogs (the folder picker).
  QTranslator qt_texts;
  if (qt_texts.load(QLocale(QLocale::Polish), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qt_texts);

  hlv::ui::main_window window;
  hlv::ui::qt_port port(&window);
  hlv::ui::program_application::telling failures_told(app, port);
  hlv::system_clock clock;
  std::error_code ec;
  hlv::runtime rt(port, clock, std::filesystem::current_path(ec));
  hlv::ui::navigator nav(rt);
  // Family routines that end the work (the error handler after a repair, QUIT_FUN) ask the
  // runtime; the program then leaves its event loop.
  rt.set_end_handler([&] {
    window.allow_close();
    QApplication::quit();
  });

  if (hlv::w_kpr_t(rt, nav) != hlv::startup_result::open_board) return 0;
  // From here every relative name, also those Qt resolves, lies in the working folder.
  std::filesystem::current_path(rt.current_folder(), ec);

  hlv::main_t board(rt, nav);
  // A window of its own, kept by window managers above the main window it belongs to.
  hlv::ui::main_t_view view(board, &window);
  QObject::connect(&view, &hlv::ui::main_t_view::finished, &app, [&] {
    window.allow_close();
    QApplication::quit();
  });
  // The main window lies behind the board; where it has the keyboard (a desktop without a
  // window manager gives it to the window under the pointer), Escape ends the work as on
  // the board.
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
  QObject::connect(esc, &QShortcut::activated, &view, &hlv::ui::main_t_view::end_work);
  view.start();
  int code = QApplication::exec();
  // The rounds beside the board were stopped at the end of the work; what they still do (a
  // lock to let go of) ends here, with the event loop running for their notices.
  port.finish_beside();
  rt.tables().close_all();
  hlv::wait_for_fetched_copies(rt);
  return code;
}
