// main_t: the advisor board, the program's main screen. Twelve tiles, one per advisor slot;
// a tap on an active tile opens that advisor's order list.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "family/core/runtime.h"
#include "family/program/colours.h"

namespace hlv {

struct board_tile {
  rgb_color face = tile_inactive;
  rgb_color shadow = tile_shadow;
  std::string line1, line2;  // first and last name, empty on an inactive tile
  // Intakes of the tile's advisor that wait in the outbox; the view shows a badge when any.
  int waiting = 0;
};

// Opens the screens the board leads to; each call returns when that screen has closed.
class board_navigator {
 public:
  virtual ~board_navigator() = default;
  virtual void open_order_list(int slot) = 0;
  virtual void open_options() = 0;
};

class main_t {
 public:
  main_t(runtime& rt, board_navigator& nav);

  // Runs when the board is first shown and again whenever a screen it opened closes. The
  // caption, the tiles and the full-screen state come first; `on_ready` is then told, so that
  // the board is on screen before the picture check asks or fetches anything. Last comes a
  // round of the outbox (outbox.h), and the tiles count what still waits.
  void activate();
  void on_ready(std::function<void()> f) { ready_ = std::move(f); }
  // The outbox's timer while the board is shown: a round, and the tiles' counts again.
  void outbox_timer();
  // How often the view calls outbox_timer, in milliseconds.
  int outbox_interval_ms() const;
  // A tap on tile n (1 to 12): its face or either of its lines.
  void tap(int n);
  // "Opcje".
  void options();
  // "Koniec pracy" or Escape, from whichever control has the focus. Intakes still held in
  // memory are written once more; when some still cannot be, the advisor is asked first,
  // since the end of the run loses them.
  void end();

  const std::string& caption() const { return caption_; }
  const std::array<board_tile, 12>& tiles() const { return tiles_; }
  // Whether the last activation asked for the board to be maximised.
  bool maximize() const { return maximize_; }
  bool closed() const { return closed_; }
  // Counts activations, so that a view knows when to render again.
  int activations() const { return activations_; }
  // Counts the times the tiles' counts were taken (activations and timer rounds).
  int counts_taken() const { return counts_taken_; }

 private:
  runtime& rt_;
  board_navigator& nav_;
  std::string caption_;
  std::array<board_tile, 12> tiles_{};
  bool maximize_ = false;
  bool closed_ = false;
  int activations_ = 0;
  std::function<void()> ready_;
  int counts_taken_ = 0;
  void count_waiting();
};

}  // namespace hlv
