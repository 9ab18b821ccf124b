/*
 * Runs the main board: it turns the advisor slots into tiles, counts the intakes waiting for each
 * and leads to the order list and the options. activate() is the centre, since tap() and options()
 * call it again after their screen returns, because names, settings and counts may have changed
 * there. The advisor slots are read anew from the runtime each time, so the tiles are only a copy
 * for the view. The outbox timer takes the short way and refreshes nothing but the counts.
 */
#include "intake/board.h"

#include <filesystem>

#include "family/program/installation.h"
#include "intake/outbox.h"
#include "intake/pictures.h"
#include "workshop/advisors.h"
#include "workshop/connection.h"

namespace hlv {

main_t::main_t(runtime& rt, board_navigator& nav)
    : rt_(rt), nav_(nav), caption_("Obsługa klienta") {}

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
      // Tiles are reused between activations, so the names of an advisor who has left the slot
      // must be cleared.
      t.line1.clear();
      t.line2.clear();
    }
  }
  // Maximised whatever the picture check then does.
  maximize_ = full_screen(rt_);
  // Counted before ready_() so that the first picture has its badges, and again after the outbox
  // round, which may have changed the numbers.
  count_waiting();
  ++activations_;
  if (ready_) ready_();
  // Without a picture server in the installation settings there is nowhere to fetch from;
  // asking at every activation would only lead to the same failure.
  if (!rt_.vars().text("inst_host").empty()) check_pictures(rt_);
  outbox_round(rt_);
  count_waiting();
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
  outbox_round(rt_);
  count_waiting();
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
  // The result of the creation is not looked at; the second is_directory decides, so a folder that
  // appeared in the meantime is accepted too.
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
    // Any answer other than yes leaves the board open and the intakes in memory.
    if (a != answer::yes) return;
  }
  closed_ = true;
}

}  // namespace hlv
