/*
 * Carries one order's intake from the stored records to the screen and back. Opening picks a
 * starting record from memory, outbox, exchange or base, merges the office's notes into it, then
 * writes and delivers the result; later edits change state_ in memory until a save writes it. The
 * checklist is the exception: its current content lives in tb_wyn, which is filled when a record
 * is adopted and read back before a write or a report. Delivery follows a successful local write,
 * so a failed transfer leaves the record waiting on the tablet.
 */
#include "intake/akt_zlec.h"

#include <algorithm>

#include "exchange/ftp_session.h"
#include "exchange/routing.h"
#include "family/core/helpers.h"
#include "family/core/number_text.h"
#include "family/files/files.h"
#include "family/text/letter_case.h"
#include "family/text/lines.h"
#include "intake/list_k_o.h"
#include "intake/outbox.h"
#include "workshop/connection.h"
#include "workshop/slot.h"

namespace hlv {

namespace fs = std::filesystem;

namespace {

std::string kind_word(std::string_view rodzaj) {
  // Compared as stored: a lower-case letter names no kind here.
  if (rodzaj == "O") return "osobowy";
  if (rodzaj == "D") return "dostawczy";
  if (rodzaj == "C") return "ciężarowy";
  // Any other kind gives no word, and the header line then ends in " - ".
  return {};
}

// Rewrites each line end as CR LF and leaves a last line without an end as it is: "a\nb" becomes
// "a\r\nb", with nothing after the b.
std::string normalized_line_breaks(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  line_splitter lines(text, line_rule::any_end);
  while (auto line = lines.next()) {
    out += *line;
    if (lines.ended()) out += "\r\n";
  }
  return out;
}

}  // namespace

akt_zlec::akt_zlec(runtime& rt, const c_zlec& rows, card_navigator& nav, int order, int slot)
    : rt_(rt), rows_(rows), nav_(nav), slot_(slot) {
  // The order alone is known here. Employee and advisor are read from the slot in open(), which
  // has to run before anything that needs the advisor folder.
  state_.order = order;
}

void akt_zlec::open() {
  advisor_slot s = advisor(rt_, slot_);
  state_.employee = static_cast<std::int64_t>(s.employee);
  state_.advisor = s.advisor.number();

  order_row row;
  // An order that is not in the list leaves the default row, so the card still opens, with default
  // header data.
  if (auto id = rows_.find_order(state_.order)) row = rows_.row(*id);
  serwis_ = row.serwis;
  data_ = row.data;
  rodzaj_ = row.rodzaj;
  marka_ = trim(row.marka);

  caption_ = "ZLECENIE: " + std::to_string(state_.order) + "/" + std::to_string(serwis_) + "  " +
             dtoc(data_) + ",    DORADCA: " + slot_person(s);
  header1_ = std::string(trim(row.nr_rej_pl)) + " - " + kind_word(rodzaj_);
  header2_ = "[" + std::to_string(row.uzytkownik) + "] - " + std::string(trim(row.uzyt_opis));

  // Emptied before the opening, because write_record() takes the checklist from this table:
  // answers left from another card would otherwise end up in this order's record.
  store_tb_wyn(rt_, checklist_table{});
  state_.checklist = {};

  // The transfers wait for the exchange while the screen stays drawn, and "Przerwij" ends them.
  std::atomic<bool> stop{false};
  // Without an exchange there is nothing to wait for, so the opening runs directly and `stop`
  // stays false.
  if (exchange_mode_now(rt_) == exchange_mode::none)
    opening(stop);
  else
    rt_.ui().wait_for(step_waiting_text(rt_), stop, [&] { opening(stop); });

  maximize_ = full_screen(rt_);
  page_ = card_page::basic;
  activate();
}

void akt_zlec::opening(const std::atomic<bool>& stop) {
  staff_code code = advisor_code();
  exchange_step step(rt_, step_options{.stop = &stop});
  intake_files files(rt_, code, state_.order);
  // What the tablet holds that the exchange folder may not have: an intake kept in memory
  // because its record could not be written, or a record still waiting in the outbox.
  std::optional<intake_state> ours = held_intake(rt_, code, state_.order);
  if (!ours) {
    if (std::optional<std::string> unsent = files.unsent()) ours = record_content(*unsent);
  }
  // Read before set_base() below replaces it: the merge needs the base as it was before this
  // fetch.
  std::optional<std::string> base = files.base();
  intake_files::fetched theirs = files.fetch_record(step);
  bool damage_told = theirs.damaged;
  if (theirs.damaged) tell_damaged(rt_, intake_record_name(state_.order), theirs);
  // Why the card does not start from the exchange folder's record, when it does not.
  std::string why;
  if (!theirs.known()) {
    // The first matching reason wins, so a transfer the user stopped is reported as stopped and
    // not as a failed read.
    why = step.stopped_by_user() ? "Przerwano wymianę: karta zaczyna od "
          : step.unreachable()   ? "Brak połączenia z wymianą: karta zaczyna od "
          : theirs.damaged       ? "Zapis w wymianie jest uszkodzony: karta zaczyna od "
                                 : "Nie udało się odczytać zapisu z wymiany: karta zaczyna od ";
  }
  // Stays a blank intake when neither the tablet nor the exchange has a record, as for an order
  // opened for the first time.
  intake_state start;
  if (ours) {
    start = *ours;
    if (!why.empty()) rt_.ui().show_notice({why + "zapisu tego tabletu, który czeka na wysłanie."});
    std::optional<intake_state> merged;
    if (theirs.text) merged = merged_if_changed(base, *ours, *theirs.text);
    if (merged) {
      start = *merged;
      tell_merged_at_opening();
    }
  } else if (theirs.text) {
    start = record_content(*theirs.text);
  } else if (base) {
    start = record_content(*base);
    // When the exchange was read and simply has no record, `why` is empty and the card starts from
    // the base without a notice.
    if (!why.empty())
      rt_.ui().show_notice({why + "ostatniego zapisu wysłanego lub odczytanego przez tablet (" +
                            ttoc(record_time(*base)) + ")."});
  }
  // The fetched text becomes the new base even when it was merged, so the delivery below compares
  // the exchange with what this card has already taken in.
  if (theirs.text) files.set_base(*theirs.text);

  // A notes file that the waiting record already holds is not merged again: the advisor may
  // have edited its notes since.
  // What identifies the card stays as the slot and the order give it.
  adopt(start);
  intake_files::fetched notes = files.fetch_notes(step);
  if (notes.damaged) tell_damaged(rt_, intake_notes_name(state_.order), notes);
  // With no notes file present, the exchange's record is remembered as the state before any notes,
  // empty text if there is none. A later opening that finds notes passes it to
  // apply_office_notes() for comparison.
  if (notes.absent() && theirs.known()) files.set_before_notes(theirs.text.value_or(""));
  bool notes_merged = false;
  // The two notes texts are compared as parsed records, so a difference that parsing drops does
  // not cause a second merge.
  if (notes.text && (!ours || !(files.pending_notes() && record_content(*files.pending_notes()) ==
                                                             record_content(*notes.text)))) {
    apply_office_notes(state_, *notes.text, files.before_notes());
    notes_merged = true;
  }

  // The notes were merged into state_ directly. Adopting it again brings tb_wyn, the odometer text
  // and the mark counter into line; without this, write_record() would read the old checklist back
  // over the merged one.
  adopt(state_);

  // If the write fails, nothing is delivered and the notes are not marked as pending, so the next
  // opening can merge them again.
  if (write_record()) {
    // The office's notes leave the exchange folder only once a record that holds them is
    // there, and only as long as they are the notes merged (the delivery looks again).
    if (notes_merged) files.set_pending_notes(notes.text);
    delivery d = deliver_intake(rt_, step, code, state_.order);
    tell_delivery(step, d, damage_told);
    // The exchange's record had changed since what the card started from (or could not be
    // read when the card opened): what was merged and sent is what the advisor goes on from,
    // or a later "ZAPISZ" would take the card's older values for changes of the advisor's.
    if (d.merged) {
      // The merged record is either still waiting in the outbox or, once sent, has become the
      // base, hence this order of looking.
      std::optional<std::string> sent = files.unsent();
      if (!sent) sent = files.base();
      if (sent) adopt(record_content(*sent));
      tell_merged_at_opening();
    }
  }
}

void akt_zlec::tell_merged_at_opening() {
  rt_.ui().show_message(
      {"Zapis przyjęcia tego zlecenia w wymianie zmienił się od chwili, gdy tablet go "
       "odczytał lub wysłał.\nKarta pokazuje oba zapisy połączone; nic z nich nie pominięto.",
       "Przyjęcie pojazdu", buttons::ok, icon::information, 0});
}

// Replaces the whole intake and refreshes what is kept beside it. The counter starts at the number
// of stored marks, hidden ones included: three marks with one hidden give 3 here, while
// mark_count() gives 2.
void akt_zlec::adopt(intake_state s) {
  s.order = state_.order;
  s.employee = state_.employee;
  s.advisor = state_.advisor;
  state_ = std::move(s);
  store_tb_wyn(rt_, state_.checklist);
  odometer_text_ = std::to_string(state_.odometer);
  mark_counter_ = static_cast<int>(state_.marks.size());
}

// Reports one cause, the first that applies, and stays silent when the record went out or no
// exchange is set. `damage_told` keeps the opening from reporting the same damaged record twice.
void akt_zlec::tell_delivery(const exchange_step& step, const delivery& d, bool damage_told) {
  if (d.sent || exchange_mode_now(rt_) == exchange_mode::none) return;
  const char* waits = "\nPrzyjęcie czeka na tablecie i zostanie wysłane przy następnej próbie.";
  if (step.stopped_by_user()) {
    tell_failure(rt_.ui(), std::string("Przerwano wymianę z serwerem.") + waits);
  } else if (step.unreachable()) {
    // An operation of this step has already told the advisor that the exchange cannot be reached.
    if (step.told()) return;
    if (exchange_mode_now(rt_) == exchange_mode::ftp)
      tell_failure(rt_.ui(), "Brak połączenia z serwerem: " + exchange_host(rt_));
    else
      tell_failed_transfer(rt_);
  } else if (d.damaged) {
    if (!damage_told) {
      intake_files::fetched f;
      f.damaged = true;
      f.aside = d.aside;
      tell_damaged(rt_, intake_record_name(state_.order), f);
    }
  } else if (d.busy || d.unknown) {
    std::string why = d.busy ? "Inny tablet zapisuje teraz przyjęcie tego zlecenia w wymianie."
                             : "Nie udało się odczytać zapisu tego zlecenia z wymiany, więc go "
                               "nie nadpisano.";
    rt_.ui().show_message(
        {why + waits, "Transfer nieudany...", buttons::ok, icon::exclamation, failure_timeout_ms});
  } else {
    tell_failed_transfer(rt_);
  }
}

// Takes the checklist from tb_wyn, then writes to the folder of the advisor the card was opened
// with. The result decides whether callers may deliver.
bool akt_zlec::write_record() {
  state_.checklist = load_tb_wyn(rt_);
  std::string name = intake_record_name(state_.order);
  staff_code code = advisor_code();
  std::string local = advisor_file_name(code, name);
  if (auto written =
          write_intake_record(rt_.resolve(local).parent_path(), state_, rt_.clock().now());
      !written) {
    tell_failure(rt_.ui(), "Nie mogę zapisać pliku " + local + ":\n" + written.error().message,
                 icon::exclamation, 0);
    // Not on disk anywhere: the run keeps it until a write succeeds.
    hold_unsaved_intake(rt_, state_);
    unsaved_ = true;
    return false;
  }
  // The copy in memory has to go once the file is written: the next opening prefers a held intake
  // to the outbox and would bring back the older one.
  release_held_intake(rt_, code, state_.order);
  unsaved_ = false;
  return true;
}

// Chooses the picture by the first letter in either case, unlike kind_word(): "d" gives
// pic_dot.JPG here but no word in the header. An empty kind gets pic_ost.JPG.
void akt_zlec::activate() {
  std::string kind = upper_1250(rodzaj_.substr(0, std::min<std::size_t>(rodzaj_.size(), 1)));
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

// An empty text passes both tests, so the box can be cleared. The largest value accepted is
// 99999999.
bool akt_zlec::odometer_edited(std::string_view text) {
  if (text.size() > 8 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  odometer_text_ = text;
  state_.odometer = val_whole(text);
  return true;
}

// A template so that tap() gets a writable flag and the const selected() a read-only one from the
// same mapping.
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
      // interior_nie leaves the switch for the return below, which gives the function a result on
      // every path.
      break;
  }
  return s.interior.nie;
}

// Flips this one flag and touches no other: tapping fuel_75 leaves fuel_50 as it was, and "tak"
// does not clear "nie".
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

// The mark is hidden, not erased, so later marks keep their index and number. An index past the
// end is ignored.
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
  // Returns after the checklist has closed, so the picture is set again for the card that
  // reappears.
  nav_.open_checklist();
  activate();
}

void akt_zlec::sign(signature_stroke stroke) {
  for (signature_point& p : stroke) {
    // Points outside the area are pulled to its edge: x = -5 becomes 0, and x = signature_width
    // becomes signature_width - 1. A stroke with no points is dropped.
    p.x = std::clamp(p.x, 0, signature_width - 1);
    p.y = std::clamp(p.y, 0, signature_height - 1);
  }
  if (!stroke.empty()) signature_.strokes.push_back(std::move(stroke));
}

intake_report akt_zlec::report() {
  state_.checklist = load_tb_wyn(rt_);
  // The slot is read anew, so the report names the person in it now, while the file still goes to
  // the folder of the advisor from the opening.
  advisor_slot s = advisor(rt_, slot_);
  return make_intake_report(rt_, {serwis_, data_, header1_, marka_, header2_, slot_person(s)},
                            state_, picture_, signature_);
}

fs::path akt_zlec::report_file() const {
  return rt_.resolve(advisor_file_name(advisor_code(), report_pdf_name(state_.order)));
}

fs::path akt_zlec::signature_file() const {
  return rt_.resolve(advisor_file_name(advisor_code(), signature_picture_name(state_.order)));
}

// Queues the finished PDF before trying to send it, so that a stopped or failed transfer leaves it
// waiting. If queueing fails, the advisor gets that error in place of the saved notice.
void akt_zlec::report_written(const std::string& error, bool tell_saved) {
  staff_code code = advisor_code();
  std::string local = advisor_file_name(code, report_pdf_name(state_.order));
  if (!error.empty()) {
    tell_failure(rt_.ui(), "Nie mogę zapisać wydruku przyjęcia " + local + ":\n" + error,
                 icon::exclamation, 0);
    return;
  }
  std::string said = "Wydruk przyjęcia zapisano w pliku " + local + ".";
  if (send_report_pdf(rt_)) {
    if (auto queued = queue_report(rt_, code, state_.order); !queued) {
      tell_failure(
          rt_.ui(),
          "Nie mogę przygotować wydruku " + local + " do wysłania:\n" + queued.error().message,
          icon::exclamation, 0);
      return;
    }
    bool sent = false;
    std::atomic<bool> stop{false};
    rt_.ui().wait_for(step_waiting_text(rt_), stop, [&] {
      exchange_step step(rt_, step_options{.stop = &stop});
      sent = deliver_report(rt_, step, code, state_.order);
    });
    if (sent) {
      said += " Wysłano go do wymiany.";
    } else {
      // The outbox sends it with the next round of the board.
      said += " Czeka na wysłanie do wymiany.";
      // A report that has not gone out is told even to a caller that asked for no notice.
      tell_saved = true;
    }
  }
  if (tell_saved) rt_.ui().show_notice({said, 3000});
}

void akt_zlec::print_failed() {
  tell_failure(rt_.ui(), "Nie można wydrukować przyjęcia na wybranej drukarce.", icon::exclamation,
               0);
}

bool akt_zlec::report_goes_to_exchange() const {
  return send_report_pdf(rt_);
}

void akt_zlec::signature_written(const std::string& error) {
  if (error.empty()) return;
  tell_failure(rt_.ui(),
               "Nie mogę zapisać podpisu klienta " +
                   advisor_file_name(advisor_code(), signature_picture_name(state_.order)) + ":\n" +
                   error,
               icon::exclamation, 0);
}

// A failed write keeps the card open for another try. A failed delivery does not: the record is on
// the tablet by then, and the card closes.
void akt_zlec::save() {
  if (!write_record()) return;
  if (exchange_mode_now(rt_) != exchange_mode::none) {
    std::atomic<bool> stop{false};
    rt_.ui().wait_for(step_waiting_text(rt_), stop, [&] {
      exchange_step step(rt_, step_options{.stop = &stop});
      delivery d = deliver_intake(rt_, step, advisor_code(), state_.order);
      // This step has reported no damage yet, hence false.
      tell_delivery(step, d, false);
      if (d.merged)
        rt_.ui().show_message(
            {"Zapis przyjęcia tego zlecenia w wymianie zmienił się, gdy karta była "
             "otwarta.\nWysłano oba zapisy połączone; nic z nich nie pominięto.",
             "Przyjęcie pojazdu", buttons::ok, icon::information, 0});
    });
  }
  closed_ = true;
}

void akt_zlec::end() {
  // Asks only after a failed write, and any answer but yes keeps the card open. Edits made since a
  // successful write are dropped without a question.
  if (unsaved_) {
    answer a = rt_.ui().show_message(
        {"Przyjęcie nie zostało zapisane na tablecie.\nZamknąć kartę? Przyjęcie zostanie w "
         "pamięci programu i zapisze się przy następnej próbie wysyłki (do końca pracy "
         "programu).",
         "Przyjęcie pojazdu", buttons::yes_no, icon::question, 0, 2});
    if (a != answer::yes) return;
  }
  closed_ = true;
}

}  // namespace hlv
