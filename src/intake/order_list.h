// zlecenia: the active order list of one advisor. Every activation fetches zlecenia.txt from
// the exchange folder into the advisor folder and reads whatever copy the advisor folder then
// holds into the row set C_ZLEC; the advisor finds an order by registration number or order
// number and opens the intake card for it with "OK".
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "family/core/runtime.h"
#include "family/core/value.h"

namespace hlv {

// One order of zlecenia.txt. The texts point into the row set and live as long as it does;
// blanks at their end are gone, blanks in front stand as in the file.
struct order_row {
  int zlecenie = 0;        // order number
  int serwis = 0;          // service site, 1 to 9
  std::string_view dataw;  // order date as written
  int pozycja = 0;
  std::string_view nr_rej_pl;  // registration number
  std::string_view marka;      // make and model
  std::string_view rodzaj;     // vehicle kind: O, D, C
  int uzytkownik = 0;          // customer code
  std::string_view uzyt_opis;  // customer name
  hlv::date data;              // dataw read as a date; empty when it is none
};

enum class list_order { by_order = 1, by_registration = 2 };

// C_ZLEC: the orders of zlecenia.txt in file order (a row's id is its place there, from 0),
// ordered by order number (the number as six-character right-aligned text) and by
// registration number (in upper case, Windows-1250), equal keys in file order.
//
// The file is fixed-width: order number in columns 1-6, service 8, date text 10-19, further
// number 21-26, registration number 28-47, make and model 49-98, kind 100, customer code
// 102-107, customer name 109-208; the columns between are separators and are not read. A
// number column gives its leading number. A line ends at CR LF, LF or CR; a shorter line
// reads as filled with blanks and what follows column 208 is not read. A line whose service
// is not 1 to 9 (among them every blank line) is dropped. A list that starts with a UTF-8
// byte-order mark has it dropped, and one written in UTF-8 is read as its Windows-1250 text
// (characters that Windows-1250 lacks become "?"), so that its columns stay where they are.
class c_zlec {
 public:
  c_zlec() = default;
  c_zlec(const c_zlec&) = delete;
  c_zlec& operator=(const c_zlec&) = delete;

  // Adds the orders of the file; false, and nothing added, when it cannot be read. A long
  // file is read in `parts` pieces side by side (by default as many as its size and the
  // processors make worth it), with the same result as one read from its start.
  bool read_file(const std::filesystem::path& path, std::size_t parts = 0);
  // Adds the orders of a text (whole lines; a last line without an end counts).
  void read_text(std::string_view text);

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  order_row row(std::size_t id) const;
  // The id at `position` of an order, and the position of an id in it.
  std::size_t at(list_order o, std::size_t position) const;
  std::size_t position(list_order o, std::size_t id) const;

  // The first row, by registration number, whose upper-case registration number begins with
  // `upper_prefix`.
  std::optional<std::size_t> find_registration(std::string_view upper_prefix) const;
  // The first row, by order number, with this order number.
  std::optional<std::size_t> find_order(std::int64_t number) const;

 private:
  static constexpr std::size_t reg_width = 20;
  struct stored {
    std::uint64_t text = 0;             // where the texts begin: block, offset_bits offset
    std::array<std::uint8_t, 5> len{};  // dataw, nr_rej_pl, marka, rodzaj, uzyt_opis
    std::int8_t serwis = 0;
    std::int32_t zlecenie = 0, pozycja = 0, uzytkownik = 0;
    hlv::date data;
  };
  // Keys packed into integers in text order, each with its row's id; sorted by key and id,
  // which keeps rows with equal keys in file order.
  struct order_entry {
    std::uint64_t key;  // the six-character order number text
    std::uint32_t id;
    auto operator<=>(const order_entry&) const = default;
  };
  struct reg_entry {
    std::uint64_t a, b;  // the upper-case registration number filled with blanks: bytes 1-16
    std::uint32_t c;     // bytes 17-20
    std::uint32_t id;
    auto operator<=>(const reg_entry&) const = default;
  };
  // The rows' texts are kept in blocks that never move, filled one after the other; a row's
  // texts lie in one block. A piece of a file begins with one block as large as the piece,
  // of which only what is written takes memory.
  static constexpr unsigned offset_bits = 40;
  using text_blocks = std::vector<std::unique_ptr<char[]>>;
  // Rows read from one piece of a file, with their keys in order (ids counted in the piece).
  struct piece {
    std::vector<stored> rows;
    text_blocks blocks;
    std::size_t block_used = 0, block_size = 0;
    std::size_t next_block = std::size_t{1} << 20;  // the size of the next block
    std::vector<order_entry> by_order;
    std::vector<reg_entry> by_reg;
    void add_line(std::string_view line);
    void sort();
  };
  static reg_entry reg_key(std::string_view text, char fill, std::uint32_t id);
  // `size` is what the file held when the read began.
  static bool read_range(int fd, std::uint64_t from, std::uint64_t to, std::uint64_t size,
                         piece& out);
  void take(std::vector<piece>& pieces);
  void build_orders();
  const stored& at_id(std::size_t id) const;
  order_entry order_key_of(std::uint32_t id) const;
  reg_entry reg_key_of(std::uint32_t id) const;

  // The rows stay in the pieces they were read in; the ids of a piece's rows begin at its
  // first_id_. Its keys are let go once they are merged into the orders.
  std::vector<piece> pieces_;
  std::vector<std::size_t> first_id_;
  std::size_t size_ = 0;
  std::vector<std::uint32_t> by_order_, by_reg_;    // the ids in each order
  std::vector<std::uint32_t> pos_order_, pos_reg_;  // position of each id
};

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
  double advisor_code() const { return advisor_; }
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
  double advisor_ = 0;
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
