/*
 * Event delivery runs inside a try block; whatever escapes goes to tell(), which writes the log
 * first and then shows a box through the port the latest telling installed.
 */
#include "ui/program/program_application.h"

#include <exception>

#include "family/core/codepage.h"

namespace hlv::ui {

program_application::program_application(int& argc, char** argv) : QApplication(argc, argv) {}

program_application::telling::telling(program_application& app, ui_port& port)
    : app_(app), before_(app.port_.exchange(&port)) {}

// Puts back the port found at construction, so nested tellings must end in reverse order.
program_application::telling::~telling() {
  app_.port_ = before_;
}

bool program_application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    tell(e.what());
  } catch (...) {
    tell(std::string());
  }
  return false;
}

void program_application::tell(const std::string& what) {
  std::string text = from_utf8("Nieoczekiwany błąd programu") + (what.empty() ? "." : ":\n" + what);
  qWarning("%s", to_utf8(text).c_str());
  ui_port* port = port_;
  // The null test comes first: returning after the exchange would leave the flag set and silence
  // later boxes.
  if (!port || telling_.exchange(true)) return;
  try {
    tell_failure(*port, text, icon::stop, 0);
  } catch (...) {
    qWarning("Błędu nie udało się pokazać");
  }
  // Reached even when the box itself throws, since the catch above swallows that.
  telling_ = false;
}

}  // namespace hlv::ui
