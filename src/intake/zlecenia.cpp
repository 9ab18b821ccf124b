/*
 * Keeps one advisor's order list on the screen. Loading fetches the list file, reads the advisor
 * folder's copy into a new row set and makes its first row current; searches, taps and buttons
 * then move the current row or change the order. The current row is held as a row id, not a
 * position, so changing the order keeps it, and the shown order turns positions into ids. Opening
 * the card for the current row ends in another loading.
 */
#include "intake/zlecenia.h"

#include <atomic>
#include <cmath>

#include "exchange/routing.h"
#include "family/core/helpers.h"
#include "family/core/number_text.h"
#include "family/files/files.h"
#include "family/text/letter_case.h"
#include "intake/outbox.h"
#include "workshop/connection.h"
#include "workshop/slot.h"

namespace hlv {

// Loads no rows: rows_ stays null until activate() runs, which is why the handlers test it first.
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
  // Ids in current_ belong to the row set being replaced, so the current row is dropped along with
  // it.
  rows_ = std::make_unique<c_zlec>();
  order_ = list_order::by_order;
  current_.reset();
  waiting_ = waiting_orders(rt_, advisor_);
  ++activations_;
  rt_.ui().show_notice({"Czekaj, trwa wyczytywanie aktualnej listy zleceń..."});
  info_ = "wczytywanie listy zleceń";
  if (progress_) progress_();
  // With FTP on and a blank server or user, loading ends before the fetch and the file read, so
  // the list stays empty and the info line keeps the reason.
  if (connection_settings c = connection(rt_);
      c.ftp_on && (trim(c.server).empty() || trim(c.user).empty())) {
    info_ = "niezdefiniowano połączenia z serwerem FTP";
    rt_.ui().clear_notice();
    return;
  }
  // A long list on a slow line may take its time: the step is bounded by the transfers'
  // time-outs alone, and "Przerwij" ends it; the list then shows the copy it had.
  std::atomic<bool> stop{false};
  auto fetch = [&] {
    exchange_step step(rt_, step_options{.bounded = false, .stop = &stop});
    fetch_into_advisor_folder(rt_, "zlecenia.txt", advisor_, true, &step);
  };
  if (exchange_mode_now(rt_) == exchange_mode::none) {
    fetch();
  } else {
    // The wait's own window carries the same text, with its "Przerwij".
    rt_.ui().clear_notice();
    rt_.ui().wait_for("Czekaj, trwa wyczytywanie aktualnej listy zleceń...", stop, fetch);
  }
  rt_.ui().clear_notice();
  // The fetch's outcome is not consulted: whatever copy is found gets read, and without one the
  // list is empty.
  if (auto copy = find_existing(rt_.resolve(advisor_file_name(advisor_, "zlecenia.txt"))))
    rows_->read_file(*copy);
  if (!rows_->empty()) current_ = rows_->at(order_, 0);
  info_.clear();
}

// Registration numbers are tried first; only when none matches and the text has a non-zero value
// does the order switch to order numbers. Text without such a value stays in registration order
// with no current row.
void zlecenia::search_changed(std::string_view text) {
  search_ = text;
  if (!rows_) return;
  std::string t = upper_1250(trim(text));
  order_ = list_order::by_registration;
  current_ = rows_->find_registration(t);
  if (current_) return;
  double n = val(t);
  if (n == 0) return;
  order_ = list_order::by_order;
  // Only whole numbers below ten million are looked up, which keeps the cast exact: 12.5 or
  // 10000000 leaves no current row.
  if (n == std::trunc(n) && std::abs(n) < 1e7)
    current_ = rows_->find_order(static_cast<std::int64_t>(n));
}

bool zlecenia::backspace_in_search() const {
  return trim(search_).empty();
}

void zlecenia::tap_row(std::size_t position) {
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
  // With 30 rows this is position 19, leaving eleven rows from 19 to 29; the test keeps the
  // unsigned subtraction from wrapping on short lists.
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
  nav_.open_intake_card(*rows_, order, slot_);
  // Must follow the card's return, because loading replaces the row set the card was reading.
  activate();
}

std::optional<std::size_t> zlecenia::current_position() const {
  if (!current_) return std::nullopt;
  return rows_->position(order_, *current_);
}

// Needs a loaded list and a position below row_count(), since row_at() checks neither.
bool zlecenia::intake_waits(std::size_t position) const {
  return waiting_.contains(row_at(position).zlecenie);
}

std::string zlecenia::cell(std::size_t position, std::size_t column) const {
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
