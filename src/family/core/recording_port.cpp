/*
 * Stands in for a screen by appending one event per call to a single list, which keeps the order
 * across messages, notices, pickers and waits. Scripted answers and folder picks wait in queues
 * used up from the front, while messages(), notices() and waits() filter the list into copies.
 */
#include "family/core/recording_port.h"

namespace hlv {

namespace {
// The tables are indexed by the order of the buttons enum, so a change there must be made in all
// three. For retry_cancel, index 4, default button 2 gives second[4], cancel.
answer default_answer(const message& m) {
  static constexpr answer first[] = {answer::ok,  answer::ok,    answer::yes,
                                     answer::yes, answer::retry, answer::abort};
  static constexpr answer second[] = {answer::ok, answer::cancel, answer::no,
                                      answer::no, answer::cancel, answer::retry};
  static constexpr answer third[] = {answer::ok,     answer::cancel, answer::no,
                                     answer::cancel, answer::cancel, answer::ignore};
  auto b = static_cast<int>(m.buttons);
  switch (m.default_button) {
    case 2:
      return second[b];
    case 3:
      return third[b];
    default:
      return first[b];
  }
}
}  // namespace

// A scripted answer wins even when the box has a time-out.
answer recording_port::show_message(const message& m) {
  events_.push_back({event::message, m, {}, {}});
  if (!answers_.empty()) {
    answer a = answers_.front();
    answers_.pop_front();
    return a;
  }
  return m.timeout_ms > 0 ? answer::timeout : default_answer(m);
}

void recording_port::show_notice(const notice& n) {
  events_.push_back({event::notice, {}, n, {}});
  // A timed notice is gone by the time the caller looks again; only a lasting one stays.
  if (n.timeout_ms == 0)
    current_ = n;
  else
    current_.reset();
  // Called last, so the callback already finds the event recorded and current_notice() up to date.
  if (on_notice_) on_notice_(n);
}

void recording_port::clear_notice() {
  events_.push_back({event::clear_notice, {}, {}, {}});
  current_.reset();
}

std::optional<std::string> recording_port::pick_folder(const std::string& start,
                                                       const std::string& title) {
  event e{event::pick_folder, {}, {}, start};
  // The title borrows the message field; messages() selects by kind, so it never shows up there.
  e.msg.title = title;
  events_.push_back(e);
  if (picks_.empty()) return std::nullopt;
  auto r = picks_.front();
  picks_.pop_front();
  return r;
}

void recording_port::setup_main_window(const main_window_setup& w) {
  events_.push_back({event::main_window, {}, {}, w.caption});
  window_ = w;
}

std::vector<message> recording_port::messages() const {
  std::vector<message> out;
  for (const auto& e : events_)
    if (e.what == event::message) out.push_back(e.msg);
  return out;
}

std::vector<notice> recording_port::notices() const {
  std::vector<notice> out;
  for (const auto& e : events_)
    if (e.what == event::notice) out.push_back(e.note);
  return out;
}

std::vector<std::string> recording_port::waits() const {
  std::vector<std::string> out;
  for (const auto& e : events_)
    if (e.what == event::wait) out.push_back(e.text);
  return out;
}

void recording_port::wait_for(const std::string& waiting, std::atomic<bool>& stop,
                              const std::function<void()>& work) {
  events_.push_back({event::wait, {}, {}, waiting});
  if (stop_next_) {
    // Cleared at once, so one request stops one wait.
    stop_next_ = false;
    stop = true;
  }
  // Runs on the calling thread after the wait is recorded, so events from the work follow it in
  // the list.
  work();
}

}  // namespace hlv
