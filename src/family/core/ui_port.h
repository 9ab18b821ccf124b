// How the family's routines talk to the user: message boxes, notices, questions, the folder
// picker and the main window. The Qt program implements it; tests use recording_port.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace hlv {

enum class icon { none, information, exclamation, question, stop };
enum class buttons { ok, ok_cancel, yes_no, yes_no_cancel, retry_cancel, abort_retry_ignore };
// `timeout` is the answer of a box that closed by itself.
enum class answer { ok, cancel, yes, no, retry, abort, ignore, timeout };

// All texts are Windows-1250.
struct message {
  std::string text;
  std::string title;
  hlv::buttons buttons = hlv::buttons::ok;
  hlv::icon icon = hlv::icon::none;
  int timeout_ms = 0;      // 0: stays until answered
  int default_button = 1;  // 1-based among the buttons
};

struct notice {
  std::string text;
  // 0: stays until the next notice replaces it or clear_notice() removes it.
  int timeout_ms = 0;
  // The caller waits for the time (or until a key press or click) before it goes on.
  bool wait = false;
};

struct main_window_setup {
  std::string caption;
  int top = 0, left = 0, height = 0, width = 0;
  int min_height = 0, min_width = 0;
  bool visible = true;
};

class ui_port {
 public:
  virtual ~ui_port() = default;
  virtual answer show_message(const message& m) = 0;
  virtual void show_notice(const notice& n) = 0;
  virtual void clear_notice() = 0;
  // The system folder picker opened at `start`; nothing when the user cancels.
  virtual std::optional<std::string> pick_folder(const std::string& start,
                                                 const std::string& title) = 0;
  virtual void setup_main_window(const main_window_setup& w) = 0;
  // Runs `work`, which waits for something outside (transfers to the exchange), while the
  // screen stays drawn: the Qt port runs it on a thread of its own and shows `waiting` with a
  // "Przerwij" button over the window in front, which takes no other input meanwhile; the
  // button sets `stop`, which the work looks at. Notices that `work` gives replace the text
  // shown, and its messages reach the screen's thread. Returns once `work` has returned.
  // Without a screen (tests) the work runs here.
  virtual void wait_for(const std::string& waiting, std::atomic<bool>& stop,
                        const std::function<void()>& work) {
    (void)waiting;
    (void)stop;
    work();
  }
  // Runs `work` beside the screen, which stays in use meanwhile, and then `done` on the
  // screen's thread. `work` uses a runtime of its own (runtime's constructor for work beside
  // another); its notices and messages reach the screen's thread. Without a screen (tests)
  // both run here, one after the other.
  virtual void run_beside(std::function<void()> work, std::function<void()> done) {
    work();
    done();
  }
  // Where the main window is now and how large (top, left, height, width), for the end of
  // work to remember; nothing when there is no main window.
  virtual std::optional<main_window_setup> main_window_state() { return std::nullopt; }
};

// The family's box that tells the user a routine failed: "Nic z tego..." with one OK button.
// Most routines show it with an exclamation mark and let it close by itself after 4 seconds;
// a time-out of 0 keeps it until it is answered.
inline constexpr int failure_timeout_ms = 4000;
inline void tell_failure(ui_port& ui, std::string text, icon i = icon::exclamation,
                         int timeout_ms = failure_timeout_ms) {
  ui.show_message({std::move(text), "Nic z tego...", buttons::ok, i, timeout_ms});
}

}  // namespace hlv
