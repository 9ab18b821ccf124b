// zlecenia: the active order list of one advisor. Every activation fetches zlecenia.txt from
// the exchange folder into the advisor folder and reads whatever copy the advisor folder then
// holds into the row set C_ZLEC (c_zlec.h); the advisor finds an order by
// registration number or order number and opens the intake card for it with "OK".
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "family/core/runtime.h"
#include "family/core/staff_code.h"
#include "intake/c_zlec.h"

namespace hlv {

// Opens the intake card over the list; returns when the card has closed. The card takes its
// order's data from `rows`, which stay unchanged while it is open.
class order_list_navigator {
 public:
  virtual ~order_list_navigator() = default;
  virtual void open_intake_card(const c_zlec& rows, int order, int slot) = 0;
};

struct grid_column {
  std::string header;
  bool right_aligned = false;
};

// The list's window. Its buttons: "Zlecenie" by_order(), "Numer rejestr." by_registration(),
// "Początek listy" first_row(), "Koniec listy" last_rows(), "OK" ok(), "Koniec pracy" end(),
// and Escape end(). After activate(), a search and the first four buttons the focus goes to
// the search box. The window has no close box.
class zlecenia {
 public:
  // Opening for advisor slot `slot` (1 to 12): remembers the slot and its advisor code and
  // sets the caption.
  zlecenia(runtime& rt, order_list_navigator& nav, int slot);

  // Loading the list: runs when the window is first shown and whenever a screen it opened has
  // closed (never for a message box the list itself shows).
  void activate();
  // The search box's text changed (every typed or deleted character).
  void search_changed(std::string_view text);
  // Backspace in the search box: true when the box is empty or blanks and the focus is to
  // move on to the next control as with Tab; otherwise the box deletes as usual.
  bool backspace_in_search() const;
  // A tap on the grid's row at `position` of the shown order.
  void tap_row(std::size_t position);
  void by_order();
  void by_registration();
  void first_row();
  // The eleventh row from the end, or the first of eleven or fewer.
  void last_rows();
  void ok();
  void end() { closed_ = true; }

  // Called while loading once the info line and the progress message are up, so that a view
  // can paint them before the fetch blocks.
  void before_blocking(std::function<void()> hook) { progress_ = std::move(hook); }

  const std::string& caption() const { return caption_; }
  bool maximize() const { return maximize_; }
  int slot() const { return slot_; }
  staff_code advisor_code() const { return advisor_; }
  const std::string& info_line() const { return info_; }
  const std::string& search_text() const { return search_; }
  list_order order() const { return order_; }
  static const std::array<grid_column, 8>& columns();
  // Nothing before the first loading.
  const c_zlec* rows() const { return rows_.get(); }
  std::size_t row_count() const { return rows_ ? rows_->size() : 0; }
  // The row at a position of the shown order, and the text of one of its grid cells.
  order_row row_at(std::size_t position) const { return rows_->row(rows_->at(order_, position)); }
  std::string cell(std::size_t position, std::size_t column) const;
  // Whether the intake of the order at `position` waits in the advisor's outbox (outbox.h);
  // taken at each loading.
  bool intake_waits(std::size_t position) const;
  // The current row (its id in C_ZLEC) and where it stands in the shown order; nothing when
  // there is no current row.
  std::optional<std::size_t> current_row() const { return current_; }
  std::optional<std::size_t> current_position() const;
  bool closed() const { return closed_; }
  // Counts loadings, so that a view knows when to render again.
  int activations() const { return activations_; }

 private:
  runtime& rt_;
  order_list_navigator& nav_;
  int slot_;
  staff_code advisor_;
  std::string caption_, info_, search_;
  bool maximize_ = false;
  bool closed_ = false;
  int activations_ = 0;
  list_order order_ = list_order::by_order;
  std::unique_ptr<c_zlec> rows_;
  std::set<int> waiting_;
  std::optional<std::size_t> current_;
  std::function<void()> progress_;
};

}  // namespace hlv
