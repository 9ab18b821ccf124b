// The user-interface port on Qt: message boxes that close by themselves after their time,
// notices that take no focus, the folder picker and the main window; transfers on threads of
// their own, with a wait window over the screen in front or beside a screen still in use.
//
// Every call may come from a work thread. Notices go to the screen's thread without holding
// the caller; messages, the folder picker and the main window's state hold it until the
// screen's thread has answered. The screen's thread itself never waits for a work thread but
// with its event loop running, so that such calls always find it.
#pragma once

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "family/core/ui_port.h"
#include "ui/program/main_window.h"
#include "ui/program/wait_window.h"

namespace hlv::ui {

class qt_port : public QObject, public ui_port {
  Q_OBJECT
 public:
  explicit qt_port(main_window* window = nullptr);
  // Waits for the work beside the screens to end, the event loop running, but runs no `done`
  // of theirs any more: the screens that asked may have gone. The program calls
  // finish_beside() first.
  ~qt_port() override;

  answer show_message(const message& m) override;
  void show_notice(const notice& n) override;
  void clear_notice() override;
  std::optional<std::string> pick_folder(const std::string& start,
                                         const std::string& title) override;
  void setup_main_window(const main_window_setup& w) override;
  std::optional<main_window_setup> main_window_state() override;
  void wait_for(const std::string& waiting, std::atomic<bool>& stop,
                const std::function<void()>& work) override;
  void run_beside(std::function<void()> work, std::function<void()> done) override;

  // Returns once the work of every run_beside has ended and its `done` has run, the event
  // loop running meanwhile: a round that still waits for a server ends in its own time
  // (its time-outs), and its messages are still answered. For the program's end, after the
  // event loop and before the screens' models go.
  void finish_beside();

  // The notice window, for tests.
  QWidget* notice_window() const { return notice_; }
  // The wait window in front (of a wait_for now running), for tests; nullptr when none.
  wait_window* current_wait() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A wait_for running on the screen's thread. Its window belongs to the window it opened
  // over, which may take it along should it go first; the work's notices find it by number.
  struct wait_entry {
    int serial;
    QPointer<wait_window> window;
  };
  struct beside_run {
    std::thread thread;
  };

  bool on_screen_thread() const;
  // Runs `f` on the screen's thread and returns when it has run there.
  void on_screen(const std::function<void()>& f);
  QWidget* parent_window() const;
  void place_notice();
  void notice_here(const notice& n);
  void clear_notice_here();
  void wait_inline(const std::string& waiting, std::atomic<bool>& stop,
                   const std::function<void()>& work);
  void beside_ended(beside_run* run, const std::function<void()>& done);

  main_window* window_;
  QLabel* notice_;
  QTimer notice_timer_;
  // Set when the notice on screen goes (time, key, replaced), for a caller told to wait.
  std::shared_ptr<std::atomic<bool>> notice_gone_;
  wait_window* wait_by(int serial) const;
  std::vector<wait_entry> waits_;  // innermost last
  int waits_made_ = 0;
  std::mutex beside_mutex_;
  std::list<beside_run> beside_;
  bool ending_ = false;
};

}  // namespace hlv::ui
