#include "intake/main_t.h"

#include <filesystem>

#include "exchange/exchange_step.h"
#include "family/program/installation.h"
#include "intake/outbox.h"
#include "intake/pictures.h"
#include "workshop/advisors.h"
#include "workshop/connection.h"

namespace hlv {

// What the board and the work beside it share: the work's answer reaches the board only
// while the board is there.
struct main_t::beside_state {
  bool running = false;
  bool alive = true;
};

main_t::main_t(runtime& rt, board_navigator& nav)
    : rt_(rt), nav_(nav), caption_("Obsługa klienta"), beside_(std::make_shared<beside_state>()) {}

main_t::~main_t() {
  beside_->alive = false;
}

bool main_t::busy_beside() const {
  return beside_->running;
}

void main_t::activate() {
  caption_ = "HLV_KPR_T  (" + rt_.vars().text("ver_nr") + ")     " + header_text(rt_) + "    >" +
             connection(rt_).full_mark;
  for (int n = 1; n <= advisor_slots; ++n) {
    advisor_slot slot = advisor(rt_, n);
    board_tile& t = tiles_[static_cast<std::size_t>(n - 1)];
    t.shadow = tile_shadow;
    if (slot.active()) {
      t.face = tile_active;
      t.line1 = slot.first_name;
      t.line2 = slot.last_name;
    } else {
      t.face = tile_inactive;
      t.line1.clear();
      t.line2.clear();
    }
  }
  // Maximised whatever the picture check then does.
  maximize_ = full_screen(rt_);
  count_waiting();
  ++activations_;
  if (ready_) ready_();
  if (first_activation_) {
    first_activation_ = false;
    remove_stale_temporaries(rt_);
  }
  // Without a picture server in the installation settings there is nowhere to fetch from;
  // asking at every activation would only lead to the same failure. While a download or a
  // round still runs beside the board, the next activation asks.
  if (beside_->running) return;
  bool pictures =
      !rt_.vars().text("inst_host").empty() && pictures_missing(rt_) && ask_for_pictures(rt_);
  start_beside(pictures);
}

void main_t::start_beside(bool pictures) {
  if (beside_->running) return;
  beside_->running = true;
  // The work has a run of its own, with the variables as they are now: the board's screens
  // go on changing theirs meanwhile.
  auto beside = std::make_shared<runtime>(rt_, rt_.ui());
  auto counts = std::make_shared<std::array<int, advisor_slots>>();
  std::shared_ptr<beside_state> state = beside_;
  rt_.ui().run_beside(
      [beside, pictures, counts] {
        if (pictures) download_pictures(*beside);
        outbox_round(*beside, true);
        for (int n = 1; n <= advisor_slots; ++n) {
          advisor_slot slot = advisor(*beside, n);
          (*counts)[static_cast<std::size_t>(n - 1)] =
              slot.active() ? static_cast<int>(outbox_count(*beside, slot.advisor)) : 0;
        }
      },
      [this, state, counts] {
        state->running = false;
        if (!state->alive) return;
        for (std::size_t i = 0; i < tiles_.size(); ++i) tiles_[i].waiting = (*counts)[i];
        ++counts_taken_;
        if (changed_) changed_();
      });
}

void main_t::count_waiting() {
  for (int n = 1; n <= advisor_slots; ++n) {
    advisor_slot slot = advisor(rt_, n);
    tiles_[static_cast<std::size_t>(n - 1)].waiting =
        slot.active() ? static_cast<int>(outbox_count(rt_, slot.advisor)) : 0;
  }
  ++counts_taken_;
}

void main_t::outbox_timer() {
  start_beside(false);
}

int main_t::outbox_interval_ms() const {
  return outbox_interval_seconds(rt_) * 1000;
}

void main_t::tap(int n) {
  if (n < 1 || n > advisor_slots) return;
  advisor_slot slot = advisor(rt_, n);
  if (!slot.active()) {
    tell_failure(rt_.ui(),
                 "Wskazany doradca nie ma zdefiniowanych ('opcje') kodów pracownika i doradcy...",
                 icon::none);
    return;
  }
  std::string folder = advisor_folder_name(slot.advisor);
  std::filesystem::path path = rt_.resolve(folder);
  std::error_code ec;
  if (!std::filesystem::is_directory(path, ec)) std::filesystem::create_directory(path, ec);
  if (!std::filesystem::is_directory(path, ec)) {
    tell_failure(rt_.ui(), "Nie mogę utworzyć foldera: " + folder, icon::none);
    return;
  }
  nav_.open_order_list(n);
  activate();
}

void main_t::options() {
  nav_.open_options();
  activate();
}

void main_t::end() {
  std::size_t held = write_held_intakes(rt_);
  if (held > 0) {
    answer a = rt_.ui().show_message(
        {"Przyjęć nie zapisanych na tablecie: " + std::to_string(held) +
             ".\nSą tylko w pamięci programu i koniec pracy je utraci.\nZakończyć mimo to?",
         "Koniec pracy", buttons::yes_no, icon::exclamation, 0, 2});
    if (a != answer::yes) return;
  }
  stop_steps_beside(rt_);
  closed_ = true;
}

}  // namespace hlv
