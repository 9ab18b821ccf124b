/*
 * Loads an advisor's order list and lets one order be found and opened. c_zlec cuts fixed-width
 * lines into rows whose texts share one buffer, then build_orders sorts packed integer keys for
 * the two orders and keeps the inverse positions. zlecenia replaces its row set at each activate;
 * its current row is a row id, so it survives a change of order but not a reload. add_line leaves
 * the orders stale, so build_orders must run before at, position or the find methods are used.
 */
#include "intake/order_list.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <tuple>

#include "exchange/routing.h"
#include "family/core/codepage.h"
#include "family/core/helpers.h"
#include "family/core/number_text.h"
#include "family/files/files.h"
#include "family/text/letter_case.h"
#include "family/text/lines.h"
#include "intake/outbox.h"
#include "workshop/connection.h"
#include "workshop/slot.h"

namespace hlv {

namespace {

constexpr std::size_t line_width = 208;
// CR, LF and CR LF all end a line of the list; a blank line between them is no order.
constexpr line_rule list_lines = line_rule::any_end;

// Columns `from` to `to` (1-based, inclusive) of a line, as much of them as the line has.
std::string_view columns(std::string_view line, std::size_t from, std::size_t to) {
  // substr throws when it starts beyond the end, so a line too short for the field gives an empty
  // text instead.
  if (line.size() < from) return {};
  return line.substr(from - 1, to - from + 1);
}

// Blanks at the end removed; the wide text columns are mostly blanks, so they are skipped
// eight at a time.
std::string_view blank_trimmed(std::string_view s) {
  // Eight equal bytes make the same word in either byte order, and memcpy allows any alignment.
  // "AB" with 18 blanks goes from 20 to 12 to 4 characters here, and the loop after it takes the
  // last two blanks.
  constexpr std::uint64_t blanks = 0x2020202020202020ull;
  std::size_t n = s.size();
  while (n >= 8) {
    std::uint64_t word;
    std::memcpy(&word, s.data() + n - 8, 8);
    if (word != blanks) break;
    n -= 8;
  }
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

int number_in(std::string_view line, std::size_t from, std::size_t to) {
  return static_cast<int>(val_whole(columns(line, from, to)));
}

// The order number's six-character right-aligned text, packed so that comparing the numbers
// compares the texts; nothing when the number does not fit six characters.
std::optional<std::uint64_t> order_key(std::int64_t n) {
  // These limits are what six characters hold, the minus sign included; they also keep -n below
  // from overflowing.
  if (n > 999999 || n < -99999) return std::nullopt;
  unsigned char text[6] = {' ', ' ', ' ', ' ', ' ', ' '};
  std::uint64_t rest = static_cast<std::uint64_t>(n < 0 ? -n : n);
  int i = 5;
  // The digits are written from the right, at least one even for 0. 42 becomes four blanks and
  // "42", packed as 0x202020203432. A blank sorts below the digits, so numbers from 0 up come in
  // numeric order; a negative one follows its text, -5 standing between 9 and 10.
  do {
    text[i--] = static_cast<unsigned char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (n < 0) text[i] = '-';
  std::uint64_t key = 0;
  for (unsigned char c : text) key = key << 8 | c;
  return key;
}

}  // namespace

// `text` in upper case, filled up to the key's width with `fill`, packed big-endian.
c_zlec::reg_entry c_zlec::reg_key(std::string_view text, char fill, std::uint32_t id) {
  // Text beyond reg_width is cut and a shorter one keeps the fill byte in the rest. The fill is
  // not upper-cased, which lets find_registration use the lowest and highest byte as bounds.
  unsigned char bytes[reg_width];
  std::memset(bytes, static_cast<unsigned char>(fill), reg_width);
  for (std::size_t i = 0; i < text.size() && i < reg_width; ++i)
    bytes[i] = upper_1250(static_cast<unsigned char>(text[i]));
  // The first byte goes to the highest place, so comparing the integers gives the same result as
  // comparing the bytes.
  auto pack = [&](std::size_t from, std::size_t count) {
    std::uint64_t v = 0;
    for (std::size_t i = from; i < from + count; ++i) v = v << 8 | bytes[i];
    return v;
  };
  return {pack(0, 8), pack(8, 8), static_cast<std::uint32_t>(pack(16, 4)), id};
}

void c_zlec::add_line(std::string_view line) {
  // Index 7 is column 8, the service digit; the length test has to come before it is read.
  if (line.size() < 8 || line[7] < '1' || line[7] > '9') return;
  if (line.size() > line_width) line = line.substr(0, line_width);
  stored r;
  r.serwis = static_cast<std::int8_t>(line[7] - '0');
  r.zlecenie = number_in(line, 1, 6);
  r.pozycja = number_in(line, 21, 26);
  r.uzytkownik = number_in(line, 102, 107);
  // Only the start and the lengths are kept, since text_ may move as it grows. row cuts the texts
  // out again in this same order, so the two must change together.
  r.text = text_.size();
  const std::string_view texts[5] = {
      blank_trimmed(columns(line, 10, 19)), blank_trimmed(columns(line, 28, 47)),
      blank_trimmed(columns(line, 49, 98)), blank_trimmed(columns(line, 100, 100)),
      blank_trimmed(columns(line, 109, 208))};
  for (std::size_t i = 0; i < 5; ++i) {
    text_ += texts[i];
    // The widest field has 100 columns, so a length fits eight bits.
    r.len[i] = static_cast<std::uint8_t>(texts[i].size());
  }
  r.data = ctod(texts[0]);
  rows_.push_back(r);
}

void c_zlec::read_text(std::string_view text) {
  for_each_line(text, list_lines, [&](std::string_view line) { add_line(line); });
  build_orders();
}

bool c_zlec::read_file(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // The sizes before the read let a failure halfway drop just what this call added and keep
  // earlier rows.
  std::size_t rows_before = rows_.size(), text_before = text_.size();
  std::vector<char> buf(1 << 20);
  std::string pending;  // a line that runs over the end of a chunk
  bool ok = true;
  bool first = true;
  for (;;) {
    ssize_t n = ::read(fd, buf.data(), buf.size());
    // A read interrupted by a signal is no failure and is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
      break;
    }
    if (n == 0) break;
    std::string_view chunk(buf.data(), static_cast<std::size_t>(n));
    if (first) {
      first = false;
      if (chunk.starts_with("\xEF\xBB\xBF")) chunk.remove_prefix(3);
      // A list saved as UTF-8 would shift every column after a Polish letter; it is read
      // whole and converted instead.
      if (looks_like_utf8(chunk, true)) {
        ::close(fd);
        std::optional<std::string> bytes = hlv::read_file(path);
        if (!bytes) return false;
        read_text(text_file_as_cp1250(*bytes));
        return true;
      }
    }
    line_splitter lines(chunk, list_lines);
    while (auto piece = lines.next()) {
      // Only the first 208 columns are ever read, so an overlong line need not be kept.
      if (!lines.ended()) {
        // Keeps pending within 208 bytes: with 200 held, at most 8 more are taken, and with 208
        // none, however many chunks the line spans.
        pending.append(piece->substr(0, line_width - std::min(pending.size(), line_width)));
        break;
      }
      if (pending.empty()) {
        add_line(*piece);
      } else {
        pending.append(piece->substr(0, line_width - std::min(pending.size(), line_width)));
        add_line(pending);
        pending.clear();
      }
    }
  }
  ::close(fd);
  if (!ok) {
    rows_.resize(rows_before);
    text_.resize(text_before);
    build_orders();
    return false;
  }
  // A last line without a line end is still waiting here.
  if (!pending.empty()) add_line(pending);
  build_orders();
  return true;
}

void c_zlec::build_orders() {
  std::size_t n = rows_.size();
  by_order_.resize(n);
  by_reg_.resize(n);
  for (std::uint32_t id = 0; id < n; ++id) {
    // The dereference relies on zlecenie coming from a six-column field, so that its number has a
    // key.
    by_order_[id] = {*order_key(rows_[id].zlecenie), id};
    by_reg_[id] = reg_key(row(id).nr_rej_pl, ' ', id);
  }
  // The office mostly writes its list in order-number order.
  if (!std::is_sorted(by_order_.begin(), by_order_.end()))
    std::sort(by_order_.begin(), by_order_.end());
  // std::sort does not keep equal elements in place; the id inside each entry decides between
  // equal keys and so keeps file order.
  if (!std::is_sorted(by_reg_.begin(), by_reg_.end())) std::sort(by_reg_.begin(), by_reg_.end());
  pos_order_.resize(n);
  pos_reg_.resize(n);
  // Inverts the orders: ids 2, 0, 1 in by_reg_ give positions 1, 2, 0 in pos_reg_.
  for (std::uint32_t p = 0; p < n; ++p) {
    pos_order_[by_order_[p].id] = p;
    pos_reg_[by_reg_[p].id] = p;
  }
}

order_row c_zlec::row(std::size_t id) const {
  const stored& r = rows_[id];
  // The views point into text_, so adding rows later can invalidate them.
  std::string_view t = std::string_view(text_).substr(r.text);
  std::string_view texts[5];
  for (std::size_t i = 0; i < 5; ++i) {
    texts[i] = t.substr(0, r.len[i]);
    t.remove_prefix(r.len[i]);
  }
  return {r.zlecenie, r.serwis, texts[0],     r.pozycja, texts[1],
          texts[2],   texts[3], r.uzytkownik, texts[4],  r.data};
}

std::size_t c_zlec::at(list_order o, std::size_t position) const {
  // Neither this nor position checks its argument; callers must stay below size().
  return o == list_order::by_order ? by_order_[position].id : by_reg_[position].id;
}

std::size_t c_zlec::position(list_order o, std::size_t id) const {
  return o == list_order::by_order ? pos_order_[id] : pos_reg_[id];
}

std::optional<std::size_t> c_zlec::find_registration(std::string_view upper_prefix) const {
  if (upper_prefix.size() > reg_width) return std::nullopt;
  // The keys that begin with the prefix lie between the prefix filled up with the lowest
  // byte and the prefix filled up with the highest.
  reg_entry low = reg_key(upper_prefix, '\0', 0);
  reg_entry high = reg_key(upper_prefix, '\xff', 0);
  auto it = std::lower_bound(by_reg_.begin(), by_reg_.end(), low);
  // The id is left out of the comparison, as high carries id 0 and a row with an equal key would
  // seem to lie above it. An empty prefix spans all keys and finds the first row.
  if (it == by_reg_.end() || std::tie(it->a, it->b, it->c) > std::tie(high.a, high.b, high.c))
    return std::nullopt;
  return it->id;
}

std::optional<std::size_t> c_zlec::find_order(std::int64_t number) const {
  std::optional<std::uint64_t> key = order_key(number);
  if (!key) return std::nullopt;
  // Id 0 sorts before any other with the same key, so the search lands on the first row in file
  // order that has this number.
  auto it = std::lower_bound(by_order_.begin(), by_order_.end(), order_entry{*key, 0});
  if (it == by_order_.end() || it->key != *key) return std::nullopt;
  return it->id;
}

zlecenia::zlecenia(runtime& rt, order_list_navigator& nav, int slot)
    : rt_(rt), nav_(nav), slot_(slot) {
  advisor_slot s = advisor(rt_, slot_);
  advisor_ = s.advisor;
  caption_ = "AKTYWNE ZLECENIA, doradca: " + slot_person(s);
  maximize_ = full_screen(rt_);
}

const std::array<grid_column, 8>& zlecenia::columns() {
  static const std::array<grid_column, 8> cols{{{"Zlecenie", true},
                                                {"Sr.", true},
                                                {"Data", true},
                                                {"Num.rej.", false},
                                                {"Marka / Model", false},
                                                {"Rd.", false},
                                                {"Użytk.", true},
                                                {"Opis", false}}};
  return cols;
}

void zlecenia::activate() {
  // The old row set dies here with every view taken from it, so the current id is reset too. The
  // search text stays.
  rows_ = std::make_unique<c_zlec>();
  order_ = list_order::by_order;
  current_.reset();
  waiting_ = waiting_orders(rt_, advisor_);
  ++activations_;
  rt_.ui().show_notice({"Czekaj, trwa wyczytywanie aktualnej listy zleceń..."});
  info_ = "wczytywanie listy zleceń";
  if (progress_) progress_();
  // With FTP on but no server or user, loading stops with an empty row set and the message left in
  // the info line.
  if (connection_settings c = connection(rt_);
      c.ftp_on && (trim(c.server).empty() || trim(c.user).empty())) {
    info_ = "niezdefiniowano połączenia z serwerem FTP";
    rt_.ui().clear_notice();
    return;
  }
  exchange_step step(rt_);
  // The result is not looked at: whatever copy the advisor folder holds afterwards is read, which
  // may be one from an earlier fetch.
  fetch_into_advisor_folder(rt_, "zlecenia.txt", advisor_, true, &step);
  rt_.ui().clear_notice();
  if (auto copy = find_existing(rt_.resolve(advisor_file_name(advisor_, "zlecenia.txt"))))
    rows_->read_file(*copy);
  if (!rows_->empty()) current_ = rows_->at(order_, 0);
  info_.clear();
}

void zlecenia::search_changed(std::string_view text) {
  search_ = text;
  if (!rows_) return;
  std::string t = upper_1250(trim(text));
  order_ = list_order::by_registration;
  // Registration is tried first, even for digits; only when no number begins with the text is it
  // taken as an order number. Text that is no number leaves registration order and no current row.
  current_ = rows_->find_registration(t);
  if (current_) return;
  double n = val(t);
  if (n == 0) return;
  order_ = list_order::by_order;
  // The limit keeps the cast within range, and a fraction such as 12.5 matches no order.
  if (n == std::trunc(n) && std::abs(n) < 1e7)
    current_ = rows_->find_order(static_cast<std::int64_t>(n));
}

bool zlecenia::backspace_in_search() const {
  return trim(search_).empty();
}

void zlecenia::tap_row(std::size_t position) {
  // The position is turned into an id at once, so the same order stays current when the sorting
  // changes.
  if (rows_ && position < rows_->size()) current_ = rows_->at(order_, position);
}

void zlecenia::by_order() {
  order_ = list_order::by_order;
}
void zlecenia::by_registration() {
  order_ = list_order::by_registration;
}

void zlecenia::first_row() {
  if (rows_ && !rows_->empty()) current_ = rows_->at(order_, 0);
}

void zlecenia::last_rows() {
  if (!rows_ || rows_->empty()) return;
  std::size_t n = rows_->size();
  // Positions count from 0: of 30 rows, 19 is the eleventh from the end.
  current_ = rows_->at(order_, n > 11 ? n - 11 : 0);
}

void zlecenia::ok() {
  if (!rows_) {
    tell_failure(rt_.ui(), "Nie znaleziono bazy zleceń...", icon::none);
    return;
  }
  if (slot_ == 0 || !current_) return;
  int order = rows_->row(*current_).zlecenie;
  if (order == 0) return;
  // The card reads from *rows_, so the reload, which replaces that set, must wait until this call
  // returns.
  nav_.open_intake_card(*rows_, order, slot_);
  activate();
}

std::optional<std::size_t> zlecenia::current_position() const {
  if (!current_) return std::nullopt;
  return rows_->position(order_, *current_);
}

bool zlecenia::intake_waits(std::size_t position) const {
  return waiting_.contains(row_at(position).zlecenie);
}

std::string zlecenia::cell(std::size_t position, std::size_t column) const {
  // row_at needs a loaded list and a position below row_count(); neither is checked here.
  order_row r = row_at(position);
  switch (column) {
    case 0:
      return std::to_string(r.zlecenie);
    case 1:
      return std::to_string(r.serwis);
    case 2:
      return dtoc(r.data);
    case 3:
      return std::string(r.nr_rej_pl);
    case 4:
      return std::string(r.marka);
    case 5:
      return std::string(r.rodzaj);
    case 6:
      return std::to_string(r.uzytkownik);
    case 7:
      return std::string(r.uzyt_opis);
    default:
      return {};
  }
}

}  // namespace hlv
