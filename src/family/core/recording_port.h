// A ui_port for tests: it records every message and notice, answers from a script and never
// waits.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "family/core/ui_port.h"

namespace hlv {

class recording_port : public ui_port {
 public:
  struct event {
    enum kind { message, notice, clear_notice, pick_folder, main_window, wait } what;
    hlv::message msg;  // message
    hlv::notice note;  // notice
    std::string text;  // pick_folder: the start folder; wait: what the user was shown
  };

  answer show_message(const message& m) override;
  void show_notice(const notice& n) override;
  void clear_notice() override;
  std::optional<std::string> pick_folder(const std::string& start,
                                         const std::string& title) override;
  void setup_main_window(const main_window_setup& w) override;
  // Records what the user would see and runs the work here; after stop_next_wait() the stop
  // button is pressed before the work starts.
  void wait_for(const std::string& waiting, std::atomic<bool>& stop,
                const std::function<void()>& work) override;
  // The last set-up, as if the user had not moved the window since.
  std::optional<main_window_setup> main_window_state() override { return window_; }

  // Answers for the next message boxes, in order; once used up a box closes by its time-out
  // when it has one and is answered with its default button otherwise.
  void answer_next(answer a) { answers_.push_back(a); }
  // Results for the next folder pickers; nullopt is a cancelled picker.
  void pick_next(std::optional<std::string> folder) { picks_.push_back(std::move(folder)); }
  void stop_next_wait() { stop_next_ = true; }
  // Called with every notice after it is recorded: for a test that acts at a given moment of
  // a routine (the office writing a file while a card opens).
  void on_notice(std::function<void(const hlv::notice&)> f) { on_notice_ = std::move(f); }

  const std::vector<event>& events() const { return events_; }
  std::vector<hlv::message> messages() const;
  std::vector<hlv::notice> notices() const;
  // What each wait_for showed, in order.
  std::vector<std::string> waits() const;
  const std::optional<main_window_setup>& main_window() const { return window_; }
  // The notice on screen now, if any.
  const std::optional<hlv::notice>& current_notice() const { return current_; }
  void clear() { events_.clear(); }

 private:
  std::vector<event> events_;
  std::deque<answer> answers_;
  std::deque<std::optional<std::string>> picks_;
  std::optional<main_window_setup> window_;
  std::optional<hlv::notice> current_;
  bool stop_next_ = false;
  std::function<void(const hlv::notice&)> on_notice_;
};

}  // namespace hlv
