// The programs' application: Qt's, with the last catch at the edge of the event loop. An
// exception that a slot or an event handler lets out does not end the program: the user is
// told what went wrong in the family's failure box, and the event loop goes on.
#pragma once

#include <QApplication>
#include <atomic>
#include <string>

#include "family/core/ui_port.h"

namespace hlv::ui {

class program_application : public QApplication {
 public:
  program_application(int& argc, char** argv);

  // While it lives, the failures caught are told through `port`; without one they go to the
  // log only. A program makes it right after its port, so that it ends before the port.
  class telling {
   public:
    telling(program_application& app, ui_port& port);
    ~telling();
    telling(const telling&) = delete;
    telling& operator=(const telling&) = delete;

   private:
    program_application& app_;
    ui_port* before_;
  };

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  // `what` is the exception's own text (Windows-1250), empty for one that has none.
  void tell(const std::string& what);

  std::atomic<ui_port*> port_ = nullptr;
  // A box is open: what fails meanwhile (a handler failing on every event) goes to the log
  // only, rather than stacking boxes.
  std::atomic<bool> telling_ = false;
};

}  // namespace hlv::ui
