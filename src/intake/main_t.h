// main_t: the advisor board, the program's main screen. Twelve tiles, one per advisor slot;
// a tap on an active tile opens that advisor's order list.
#pragma once

#include <array>
#include <functional>
#include <memory>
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
  ~main_t();
  main_t(const main_t&) = delete;
  main_t& operator=(const main_t&) = delete;

  // Runs when the board is first shown and again whenever a screen it opened closes. The
  // caption, the tiles and the full-screen state come first; `on_ready` is then told, so that
  // the board is on screen before the picture check asks anything. Last come the picture
  // download, when the user wants it, and a round of the outbox (outbox.h), beside the board
  // (ui_port::run_beside), after which the tiles count what still waits. At the first
  // activation the temporary files a killed run left in the advisor folders are removed.
  void activate();
  void on_ready(std::function<void()> f) { ready_ = std::move(f); }
  // Told on the screen's thread when an outbox round or a picture download that ran beside
  // the board (ui_port::run_beside) has ended: the tiles' counts may have changed.
  void on_changed(std::function<void()> f) { changed_ = std::move(f); }
  // Whether a round or a download runs beside the board now.
  bool busy_beside() const;
  // The outbox's timer while the board is shown: a round beside the board, and the tiles'
  // counts again; nothing while one still runs.
  void outbox_timer();
  // How often the view calls outbox_timer, in milliseconds.
  int outbox_interval_ms() const;
  // A tap on tile n (1 to 12): its face or either of its lines.
  void tap(int n);
  // "Opcje".
  void options();
  // "Koniec pracy" or Escape, from whichever control has the focus. Intakes still held in
  // memory are written once more; when some still cannot be, the advisor is asked first,
  // since the end of the run loses them. A round beside the board is stopped (what it has not
  // sent waits for the next run).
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
  std::function<void()> changed_;
  int counts_taken_ = 0;
  bool first_activation_ = true;
  struct beside_state;
  std::shared_ptr<beside_state> beside_;
  void count_waiting();
  void start_beside(bool pictures);
};

}  // namespace hlv
