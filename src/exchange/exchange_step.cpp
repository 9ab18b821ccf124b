#include "exchange/exchange_step.h"

#include <condition_variable>
#include <mutex>

#include "exchange/routing.h"
#include "family/core/helpers.h"
#include "workshop/connection.h"

namespace hlv {

namespace {

// Whose turn at the exchange it is, for a run and the runs beside it.
struct exchange_gate {
  std::mutex m;
  std::condition_variable free;
  bool taken = false;
  int screen_waiting = 0;  // steps of the screen's waiting for their turn
  bool closed_beside = false;
  // What a step beside the screen stops on: a step of the screen's wants the exchange, or
  // the work ends.
  std::atomic<bool> beside_stop{false};
};

}  // namespace

exchange_step::exchange_step(runtime& rt, bool quiet) : exchange_step(rt, step_options{quiet}) {}

exchange_step::exchange_step(runtime& rt, const step_options& o)
    : rt_(rt), quiet_(o.quiet), beside_(o.beside), bounded_(o.bounded), user_stop_(o.stop) {
  // Without an exchange there is nothing to take turns at; a step of the screen's then runs on
  // the screen's thread, which must never wait for a round beside it.
  if (exchange_mode_now(rt_) == exchange_mode::none) {
    turn_ = !beside_;
    return;
  }
  auto& g = rt_.part<exchange_gate>();
  std::unique_lock lock(g.m);
  if (beside_) {
    if (g.taken || g.screen_waiting > 0 || g.closed_beside) return;
    g.beside_stop = false;
    stop_ = &g.beside_stop;
  } else {
    // A round beside the screen ends its transfer at once and leaves the rest for later.
    ++g.screen_waiting;
    g.beside_stop = true;
    g.free.wait(lock, [&] { return !g.taken; });
    if (--g.screen_waiting == 0 && !g.closed_beside) g.beside_stop = false;
    stop_ = user_stop_;
  }
  g.taken = true;
  turn_ = true;
  lock.unlock();
  set_limits();
}

exchange_step::~exchange_step() {
  const bool gated = limits_.has_value();
  limits_.reset();
  if (!turn_ || !gated) return;
  auto& g = rt_.part<exchange_gate>();
  std::lock_guard lock(g.m);
  g.taken = false;
  g.free.notify_all();
}

void exchange_step::set_limits() {
  transfer_limits l;
  l.stop = stop_;
  if (bounded_)
    l.deadline = std::chrono::steady_clock::now() +
                 std::chrono::seconds(step_seconds(rt_) - release_seconds);
  limits_.reset();
  limits_.emplace(l);
}

void exchange_step::restart_clock() {
  if (turn_) set_limits();
}

bool exchange_step::stopped() const {
  return turn_ && transfer_limits_reached();
}

bool exchange_step::stopped_by_user() const {
  return user_stop_ && *user_stop_;
}

namespace {
std::string waiting_text(const runtime& rt, std::string_view host) {
  return "Łączenie z serwerem " + std::string(host) + " (najwyżej " +
         std::to_string(step_seconds(rt)) + " s)";
}
}  // namespace

void exchange_step::waiting_for(const std::string& host) {
  if (quiet_) return;
  rt_.ui().show_notice({waiting_text(rt_, host) + "..."});
}

int step_seconds(const runtime& rt) {
  return static_cast<int>(net_timeouts_of(rt).connect_s) + 10;
}

std::string ftp_waiting_text(const runtime& rt) {
  return waiting_text(rt, trim(connection(rt).server));
}

std::string step_waiting_text(const runtime& rt) {
  connection_settings c = connection(rt);
  if (c.ftp_on) return ftp_waiting_text(rt) + "...";
  return "Wymiana plików z folderem " + fun_pth(c.share_folder) + "...";
}

void stop_steps_beside(runtime& rt) {
  auto& g = rt.part<exchange_gate>();
  std::lock_guard lock(g.m);
  g.closed_beside = true;
  g.beside_stop = true;
}

}  // namespace hlv
