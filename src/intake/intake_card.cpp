/*
 * Carries one order's intake card from opening to saving. open() builds the header texts, merges
 * the intake record and the notes file into state_, then writes and sends the merged record; the
 * edit handlers afterwards change state_ in memory until save() writes and sends it again. The
 * checklist is the exception: write_and_send() loads it from the tb_wyn table before each write,
 * so the table has to be filled before the first one. activate() only chooses the vehicle picture
 * and may run repeatedly.
 */
#include "intake/intake_card.h"

#include <algorithm>

#include "exchange/routing.h"
#include "family/core/helpers.h"
#include "family/core/number_text.h"
#include "family/files/files.h"
#include "family/text/letter_case.h"
#include "family/text/lines.h"
#include "intake/checklist.h"
#include "workshop/connection.h"
#include "workshop/slot.h"

namespace hlv {

namespace fs = std::filesystem;

namespace {

std::string kind_word(std::string_view rodzaj) {
  // Compared as stored: a lower-case letter names no kind here.
  if (rodzaj == "O") return "osobowy";
  // activate() raises the letter's case before it compares, so a stored "d" shows the pic_dot.JPG
  // picture while the header has no kind word.
  if (rodzaj == "D") return "dostawczy";
  if (rodzaj == "C") return "ciężarowy";
  return {};
}

std::string normalized_line_breaks(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  line_splitter lines(text, line_rule::any_end);
  while (auto line = lines.next()) {
    out += *line;
    // Only a line that had an end gets one: "a\nb" becomes "a\r\nb" with nothing after the "b", so
    // the text does not grow by a line at each edit.
    if (lines.ended()) out += "\r\n";
  }
  return out;
}

// What a record carries beyond the order: an opening that could fetch nothing writes a
// record without any of it.
bool holds_intake(std::string_view record) {
  intake_state s;
  apply_record_text(record, false, s);
  auto marked = [](const std::array<int, 2>& item) { return item[0] != 0 || item[1] != 0; };
  // NIE, 0 km, fuel 0 and items at 0 are what the writer puts for an untouched card, so none of
  // them counts as intake. A record with NIE for all three questions and nothing else filled in is
  // therefore treated as empty.
  return s.odometer != 0 || fuel_written(s) != 0 || s.test_drive.tak || s.wash.tak ||
         s.interior.tak || std::any_of(s.checklist.begin(), s.checklist.end(), marked) ||
         !s.notes.empty() || !s.marks.empty();
}

}  // namespace

akt_zlec::akt_zlec(runtime& rt, const c_zlec& rows, card_navigator& nav, int order, int slot)
    : rt_(rt), rows_(rows), nav_(nav), slot_(slot) {
  state_.order = order;
}

void akt_zlec::open() {
  advisor_slot s = advisor(rt_, slot_);
  // The advisor code names the folder of every fetch and write below, so it must stand in state_
  // before the first of them.
  state_.employee = static_cast<std::int64_t>(s.employee);
  state_.advisor = static_cast<std::int64_t>(s.advisor);

  order_row row;
  // An order that is not found leaves the row at its defaults; the card still opens under the
  // number it was given.
  if (auto id = rows_.find_order(state_.order)) row = rows_.row(*id);
  serwis_ = row.serwis;
  data_ = row.data;
  rodzaj_ = row.rodzaj;

  caption_ = "ZLECENIE: " + std::to_string(state_.order) + "/" + std::to_string(serwis_) + "  " +
             dtoc(data_) + ",    DORADCA: " + slot_person(s);
  header1_ = std::string(trim(row.nr_rej_pl)) + " - " + kind_word(rodzaj_);
  header2_ = "[" + std::to_string(row.uzytkownik) + "] - " + std::string(trim(row.uzyt_opis));

  // The table lives outside the card, so values left there by another order are cleared first.
  // state_.checklist is cleared as well, because apply_record_text() sets only the items a file
  // names.
  store_tb_wyn(rt_, checklist_table{});
  state_.checklist = {};

  double code = static_cast<double>(state_.advisor);
  std::string record = intake_record_name(state_.order);
  // A record that an earlier send could not deliver is still here; the fetch would replace it.
  fs::path local = rt_.resolve(advisor_file_name(code, record));
  std::optional<std::string> unsent = read_file(local);
  std::optional<std::string> fetched;
  if (auto name = fetch_into_advisor_folder(rt_, record, code, false))
    if (auto path = find_existing(rt_.resolve(*name))) fetched = read_file(*path);
  // An opening that could not reach the exchange leaves a record without any intake behind;
  // it must not replace the advisor's earlier record once the exchange is back.
  bool keep_unsent =
      unsent &&
      (!fetched || (record_time(*fetched) <= record_time(*unsent) && holds_intake(*unsent)));
  // Without a fetched record the local one is used whatever it holds. With both, an equal time
  // favours the local one: 09:30:00 against 09:30:00 keeps it if it holds intake, while a fetched
  // 09:31:00 wins.
  if (keep_unsent) {
    apply_record_text(*unsent, false, state_);
    // The fetch wrote the older record over it; until the merged record is written below,
    // the unsent one would otherwise exist only here in memory.
    if (fetched) write_file_atomic(local, *unsent);
  } else if (fetched) {
    apply_record_text(*fetched, false, state_);
  }

  // Applied after the record on purpose: its notes replace the record's, its selections are added
  // to those already made, and the marks stay.
  std::string notes = intake_notes_name(state_.order);
  if (auto name = fetch_into_advisor_folder(rt_, notes, code, false))
    if (auto path = find_existing(rt_.resolve(*name))) read_record_file(*path, state_);

  // Must come before write_and_send(), which takes the checklist from the table; otherwise the
  // merged record would carry the empty one stored above.
  store_tb_wyn(rt_, state_.checklist);
  odometer_text_ = std::to_string(state_.odometer);
  mark_counter_ = static_cast<int>(state_.marks.size());

  // The notes file leaves the exchange folder only after its content stands in a written record.
  // If the write fails it stays there for the next opening.
  if (write_and_send()) delete_from_exchange_folder(rt_, notes);

  maximize_ = full_screen(rt_);
  page_ = card_page::basic;
  activate();
}

// True says that the record is written in the advisor folder, not that the send arrived; an
// undelivered record is found there by the next open().
bool akt_zlec::write_and_send() {
  state_.checklist = load_tb_wyn(rt_);
  std::string name = intake_record_name(state_.order);
  double code = static_cast<double>(state_.advisor);
  std::string error;
  std::string local = advisor_file_name(code, name);
  if (!write_intake_record(rt_.resolve(local).parent_path(), state_, rt_.clock().now(), &error)) {
    tell_failure(rt_.ui(), "Nie mogę zapisać pliku " + local + ":\n" + error, icon::exclamation, 0);
    return false;
  }
  send_from_advisor_folder(rt_, name, code);
  return true;
}

void akt_zlec::activate() {
  std::string kind = upper_1250(rodzaj_.substr(0, std::min<std::size_t>(rodzaj_.size(), 1)));
  // Starts from an empty picture, as this runs again after the checklist and an earlier
  // placeholder or stretching must not remain.
  picture_ = {};
  if (kind == "D") {
    picture_.file = "pic_dot.JPG";
  } else if (kind == "C") {
    picture_.file = "pic_c.JPG";
    picture_.stretched = true;
  } else {
    picture_.file = "pic_ost.JPG";
  }
  picture_.path = find_existing(rt_.resolve(picture_.file));
  if (!picture_.path) picture_.placeholder = "Brak rysunku pojazdu (" + picture_.file + ")";
  ++activations_;
}

// False refuses the edit and leaves both text and value as they were. At most eight digits keep
// the value within odometer_max and the eight columns of LICZNIK: "99999999" passes, "100000000"
// does not.
bool akt_zlec::odometer_edited(std::string_view text) {
  if (text.size() > 8 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  odometer_text_ = text;
  state_.odometer = val_whole(text);
  return true;
}

// One mapping serves both callers: tap() passes a changeable state, selected() a const one.
// interior_nie leaves the switch for the return below, so a new toggle without its own case would
// end up there too.
template <class State>
auto& akt_zlec::flag(State& s, card_toggle t) {
  switch (t) {
    case card_toggle::fuel_100:
      return s.fuel[0];
    case card_toggle::fuel_75:
      return s.fuel[1];
    case card_toggle::fuel_50:
      return s.fuel[2];
    case card_toggle::fuel_25:
      return s.fuel[3];
    case card_toggle::fuel_0:
      return s.fuel[4];
    case card_toggle::test_drive_tak:
      return s.test_drive.tak;
    case card_toggle::test_drive_nie:
      return s.test_drive.nie;
    case card_toggle::wash_tak:
      return s.wash.tak;
    case card_toggle::wash_nie:
      return s.wash.nie;
    case card_toggle::interior_tak:
      return s.interior.tak;
    case card_toggle::interior_nie:
      break;
  }
  return s.interior.nie;
}

// Each button flips alone; TAK does not release NIE, nor one fuel level another. The writer
// settles such combinations: 75 and 50 together are written as 75.
void akt_zlec::tap(card_toggle t) {
  bool& f = flag(state_, t);
  f = !f;
}

bool akt_zlec::selected(card_toggle t) const {
  return flag(state_, t);
}

void akt_zlec::pointer_moved(int x, int y) {
  pointer_x_ = x;
  pointer_y_ = y;
}

void akt_zlec::tap_picture(int x, int y) {
  pointer_moved(x, y);
  ++mark_counter_;
  state_.marks.push_back({pointer_x_, pointer_y_, true});
}

// Hidden instead of erased, so that the indexes of the other marks stay valid. mark_counter_ keeps
// its value here, whereas mark_count() counts the shown marks only.
void akt_zlec::tap_mark(std::size_t index) {
  if (index < state_.marks.size()) state_.marks[index].shown = false;
}

void akt_zlec::clear_marks() {
  state_.marks.clear();
  mark_counter_ = 0;
}

int akt_zlec::mark_count() const {
  return static_cast<int>(std::count_if(state_.marks.begin(), state_.marks.end(),
                                        [](const damage_mark& m) { return m.shown; }));
}

void akt_zlec::notes_edited(std::string_view text) {
  state_.notes = normalized_line_breaks(text);
}

void akt_zlec::checklist() {
  // No checklist value is copied into state_ here; the next write_and_send() takes them from the
  // table.
  nav_.open_checklist();
  activate();
}

void akt_zlec::save() {
  // After a failed write the card stays open with its state intact, so saving can be tried again.
  if (write_and_send()) closed_ = true;
}

}  // namespace hlv
