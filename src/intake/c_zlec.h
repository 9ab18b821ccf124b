// C_ZLEC, the row set of the office's order list zlecenia.txt: the reader of the file (long
// files in pieces side by side, the pieces' sorted keys merged) and its two orders.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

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

}  // namespace hlv
