// One step of the workflow's exchange: a card's opening, a list's loading, a save, a round of
// the outbox, the sending of a report.
//
// Once an operation of the step has found the exchange unreachable (the server does not
// answer or refuses the login, the share is not there), the step's later operations go on
// locally at once: nothing is fetched, sent or deleted, no message is shown, no time-out is
// waited for again. The step shows one message for it: that of the operation that found it.
// A step that is not quiet shows, before each transfer, a notice naming the server it waits
// for and for how long at most; a quiet one shows no message and no notice of the transfers,
// and its caller tells the user once.
//
// A step runs on the thread that made it, with its limits in force there (net_options.h):
// the user's stop ("Przerwij") and, for a bounded step, its deadline, so that the step never
// takes longer than its notice says. Steps of one run and of the runs beside it take turns
// at the exchange: a step of the screen's stops a step beside it (an outbox round) and waits
// for it to end; a step beside the screen does not start while one of the screen's runs.
#pragma once

#include <atomic>
#include <chrono>
#include <optional>
#include <string>

#include "family/core/runtime.h"
#include "family/net/net_options.h"

namespace hlv {

struct step_options {
  bool quiet = false;
  // A round beside the screen (the board's outbox): it yields the exchange to the screen's
  // steps. Its stop is the turn's own.
  bool beside = false;
  // Bounded by the step's time (step_seconds); a list's loading, whose file may be long, is
  // bounded by the transfer time-outs alone.
  bool bounded = true;
  // The user's stop for the step, or nullptr.
  const std::atomic<bool>* stop = nullptr;
};

class exchange_step {
 public:
  explicit exchange_step(runtime& rt, bool quiet = false);
  exchange_step(runtime& rt, const step_options& o);
  ~exchange_step();
  exchange_step(const exchange_step&) = delete;
  exchange_step& operator=(const exchange_step&) = delete;

  // False for a step beside the screen that did not get its turn: a step of the screen's runs.
  // Such a step does nothing (unreachable() is true).
  bool has_turn() const { return turn_; }
  bool unreachable() const { return unreachable_ || !turn_ || stopped(); }
  bool quiet() const { return quiet_; }
  void mark_unreachable() { unreachable_ = true; }
  // The user's stop, a step of the screen's asking for the exchange, or the step's time over.
  bool stopped() const;
  // Whether it was the user who stopped it.
  bool stopped_by_user() const;
  // Whether the user has been told that the exchange is unreachable: a step tells it once.
  bool told() const { return told_; }
  void mark_told() { told_ = true; }
  // Before a transfer to the server: the notice of what is waited for.
  void waiting_for(const std::string& host);
  // Gives the step its whole time again: each record of an outbox round has the time a
  // single save has.
  void restart_clock();
  runtime& rt() { return rt_; }

 private:
  runtime& rt_;
  bool quiet_;
  bool beside_;
  bool bounded_;
  const std::atomic<bool>* user_stop_;
  bool turn_ = false;
  bool unreachable_ = false;
  bool told_ = false;
  std::optional<transfer_limits_scope> limits_;
  const std::atomic<bool>* stop_ = nullptr;  // what the limits look at
  void set_limits();
};

// The seconds a bounded step may take at most, as its notice says: the connection time-out
// and ten seconds for the few transfers of one record. Its transfers end release_seconds
// before, which leaves the time to let go of a lock in the exchange folder (exchange_lock.h).
int step_seconds(const runtime& rt);
inline constexpr int release_seconds = 5;

// What a step to the FTP server waits for: "Łączenie z serwerem HOST (najwyżej N s)", N being
// step_seconds.
std::string ftp_waiting_text(const runtime& rt);
// What the user sees while a step of the screen's runs (ui_port::wait_for): for the FTP
// server ftp_waiting_text, for the share the folder's name.
std::string step_waiting_text(const runtime& rt);

// Stops the steps beside the screen that run now and keeps new ones from starting: the work
// ends.
void stop_steps_beside(runtime& rt);

}  // namespace hlv
