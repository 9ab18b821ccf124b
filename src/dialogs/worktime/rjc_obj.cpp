#include "dialogs/worktime/rjc_obj.h"

#include <algorithm>
#include <cstdio>

#include "dialogs/signin/get_user.h"
#include "dialogs/signin/user_table.h"
#include "dialogs/worktime/admin_opc.h"
#include "family/core/helpers.h"

namespace hlv {

namespace {

constexpr int clock_ms = 250;
constexpr int refresh_ms = 20'000;
constexpr int idle_ms = 100'000;
constexpr int info_start_ms = 2'000;
constexpr int info_refusal_ms = 5'000;

// The family's pale list background, where the module sets no std_bcol.
constexpr rgb_color default_list_background{255, 255, 230};

}  // namespace

std::string rjc_obj::in_caption() {
  return "WEJŚCIE";
}

std::string rjc_obj::out_caption() {
  return "WYJŚCIE";
}

std::vector<std::string> rjc_obj::column_titles() {
  return {"Pracownik", "Wejście", "Wyjście"};
}

rjc_obj::rjc_obj(runtime& rt, signin_screens& signin, worktime_screens& screens)
    : rt_(rt), signin_(signin), screens_(screens) {}

rgb_color rjc_obj::list_background() const {
  const value& v = rt_.vars().get("std_bcol");
  if (const double* n = std::get_if<double>(&v)) {
    long c = static_cast<long>(*n);
    return {static_cast<int>(c % 256), static_cast<int>(c / 256 % 256),
            static_cast<int>(c / 65536 % 256)};
  }
  if (const std::string* s = std::get_if<std::string>(&v)) {
    int r = 0, g = 0, b = 0;
    if (std::sscanf(s->c_str(), "%d,%d,%d", &r, &g, &b) == 3)
      return {std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255)};
  }
  return default_list_background;
}

void rjc_obj::open() {
  refresh();
  activate();
  show_clock();
  ref_tim("ON");
  start(rjc_timer::info, info_start_ms);
}

void rjc_obj::activate() {
  date_label_ = "Lista obecności w dniu: " + dtoc(rt_.clock().today());
}

void rjc_obj::refresh() {
  rows_ = ref_ob(rt_);
  // The list is of today's registrations: past midnight its date label says the new day
  // too, not only once the screen is next activated.
  activate();
}

void rjc_obj::show_clock() {
  clock_ = ttoc(rt_.clock().now()).substr(date_text_width + 1);
}

// The presence times of every employee are for an administrator's eyes: whoever opens the
// view signs in first, and only rights holding "A" open it.
bool rjc_obj::administrator_signed_in() {
  sign_in(rt_, signin_);
  if (trim(rt_.vars().text("has_user")).empty()) return false;
  if (rt_.vars().text("has_status").find('A') != std::string::npos) return true;
  tell_failure(rt_.ui(), "Podgląd rejestru obecności jest dostępny tylko dla administratora.");
  return false;
}

void rjc_obj::begin_step() {
  enabled_ = false;
  busy_ = true;
}

void rjc_obj::end_step(bool idle_restarted) {
  focus_close_ = true;
  enabled_ = true;
  busy_ = false;
  // The idle time ran out while the employee was signing in: the screen closes now that the
  // step is done, rather than under the sign-in window. A departure has just started the
  // idle time anew.
  if (idle_during_press_ && !idle_restarted) closed_ = true;
  idle_during_press_ = false;
}

void rjc_obj::press(std::string_view direction) {
  if (!enabled_ || closed_) return;
  begin_step();
  start(rjc_timer::idle, idle_ms);
  sign_in(rt_, signin_);
  if (!trim(rt_.vars().text("has_user")).empty()) {
    registration_outcome r = rej_ob(rt_, direction);
    if (r.result == registration::refused) {
      info_ = r.reason;
      start(rjc_timer::info, info_refusal_ms);
    }
  }
  refresh();
  if (direction == "O") start(rjc_timer::idle, idle_ms);
  end_step(direction == "O");
}

void rjc_obj::admin() {
  if (!enabled_ || closed_) return;
  begin_step();
  if (administrator_signed_in()) {
    admin_opc browser(rt_);
    screens_.open_admin_opc(browser);
  }
  end_step(false);
}

void rjc_obj::ref_tim(std::string_view on) {
  if (on == "ON") {
    start(rjc_timer::clock, clock_ms);
    start(rjc_timer::refresh, refresh_ms);
    start(rjc_timer::idle, idle_ms);
  } else {
    stop(rjc_timer::clock);
    stop(rjc_timer::refresh);
    stop(rjc_timer::idle);
  }
}

void rjc_obj::start(rjc_timer t, int interval_ms) {
  screen_timer& s = timers_[index(t)];
  s.interval_ms = interval_ms;
  s.running = true;
  s.elapsed_ms = 0;
  ++s.generation;
}

void rjc_obj::fire(rjc_timer t) {
  screen_timer& s = timers_[index(t)];
  if (!s.running || closed_) return;
  s.elapsed_ms = 0;
  switch (t) {
    case rjc_timer::clock:
      show_clock();
      break;
    case rjc_timer::refresh:
      refresh();
      break;
    case rjc_timer::idle:
      if (busy_)
        idle_during_press_ = true;
      else
        closed_ = true;
      break;
    case rjc_timer::info:
      info_.clear();
      break;
  }
}

void rjc_obj::elapse(int ms) {
  while (ms > 0 && !closed_) {
    // Up to the moment the next running timer falls due, then every timer due by then.
    int step = ms;
    for (const screen_timer& s : timers_)
      if (s.running) step = std::min(step, std::max(0, s.interval_ms - s.elapsed_ms));
    for (screen_timer& s : timers_)
      if (s.running) s.elapsed_ms += step;
    ms -= step;
    for (std::size_t i = 0; i < timers_.size(); ++i)
      if (timers_[i].running && timers_[i].elapsed_ms >= timers_[i].interval_ms)
        fire(static_cast<rjc_timer>(i));
  }
}

bool rejestr_czasu(runtime& rt, signin_screens& signin, worktime_screens& screens) {
  if (!create_lob(rt) || !open_lob(rt)) {
    tell_failure(rt.ui(), "Rejestr obecności nie daje się otworzyć.");
    return false;
  }
  open_kody(rt);
  rjc_obj screen(rt, signin, screens);
  screens.open_rjc_obj(screen);
  return true;
}

}  // namespace hlv
