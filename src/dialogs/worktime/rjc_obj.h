// rjc_obj: the work-time screen "Rejestr czasu pracy" on which employees record coming in and
// leaving. Each press of "WEJŚCIE" or "WYJŚCIE" signs the employee in and registers him in
// the presence register when the step is allowed; the screen shows a running clock and the
// day list, and closes by itself when nobody uses it for 100 seconds.
//
// The screen's four timers are state of the model: the view runs a Qt timer for each while
// it runs here, and calls fire() when it times out; tests call elapse() to let time pass
// without waiting.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/worktime/presence.h"
#include "family/core/runtime.h"
#include "family/program/colours.h"

namespace hlv {

class get_user;
class signin_screens;
class rjc_obj;
class admin_opc;

// Opens the work-time screens, each over the window in front; every call returns when its
// window has closed.
class worktime_screens {
 public:
  virtual ~worktime_screens() = default;
  virtual void open_rjc_obj(rjc_obj& screen) = 0;
  virtual void open_admin_opc(admin_opc& browser) = 0;
};

enum class rjc_timer { clock, refresh, idle, info };

struct screen_timer {
  int interval_ms = 0;
  bool running = false;
  int elapsed_ms = 0;       // since it was started or last fired
  unsigned generation = 0;  // moves on with every (re)start, for the view's Qt timer
};

class rjc_obj {
 public:
  rjc_obj(runtime& rt, signin_screens& signin, worktime_screens& screens);

  static std::string caption() { return "Rejestr czasu pracy"; }
  static std::string in_caption();
  static std::string out_caption();
  static std::string close_caption() { return "Zamknij rejestr"; }
  static std::vector<std::string> column_titles();
  static constexpr std::array<int, 3> column_widths{350, 100, 100};
  static constexpr int list_font_size = 16;
  // The family list colour std_bcol ("red,green,blue" or the packed number of the family's
  // colour function), else the family's pale list background.
  rgb_color list_background() const;

  // The screen is shown: the day list, the date label, the clock and the timers.
  void open();
  // The screen became active again: the date label is today's.
  void activate();

  const std::string& clock_text() const { return clock_; }
  const std::string& date_label() const { return date_label_; }
  const std::vector<day_row>& rows() const { return rows_; }
  const std::string& info() const { return info_; }
  bool buttons_enabled() const { return enabled_; }
  // After a press the focus goes to "Zamknij rejestr"; the view takes the request once.
  bool take_focus_to_close() {
    bool f = focus_close_;
    focus_close_ = false;
    return f;
  }

  void press_in() { press("I"); }
  void press_out() { press("O"); }
  void close_register() { closed_ = true; }
  // A right click on "Zamknij rejestr": the administrator view of the register, for a user
  // who signs in with the administrator's right "A".
  void admin();
  // "ON" starts the clock, refresh and idle-close timers; any other text stops the three.
  void ref_tim(std::string_view on);

  const screen_timer& timer(rjc_timer t) const { return timers_[index(t)]; }
  // A timer's interval has passed.
  void fire(rjc_timer t);
  // Lets `ms` milliseconds pass on the running timers, firing each as often as it falls due.
  void elapse(int ms);

  bool closed() const { return closed_; }

 private:
  static std::size_t index(rjc_timer t) { return static_cast<std::size_t>(t); }
  void start(rjc_timer t, int interval_ms);
  void stop(rjc_timer t) { timers_[index(t)].running = false; }
  void press(std::string_view direction);
  bool administrator_signed_in();
  // A press or the administrator's view: the buttons off until it ends.
  void begin_step();
  void end_step(bool idle_restarted);
  void refresh();
  void show_clock();

  runtime& rt_;
  signin_screens& signin_;
  worktime_screens& screens_;
  std::string clock_, date_label_, info_;
  std::vector<day_row> rows_;
  std::array<screen_timer, 4> timers_{};
  bool enabled_ = true;
  bool busy_ = false;
  bool idle_during_press_ = false;
  bool focus_close_ = false;
  bool closed_ = false;
};

// What the calling module does to show the screen: the presence register and the user table
// open (the register created when the module has none yet), then the screen until it closes.
// False, with a message, when the register cannot be had.
bool rejestr_czasu(runtime& rt, signin_screens& signin, worktime_screens& screens);

}  // namespace hlv
