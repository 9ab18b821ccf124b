// akt_zlec: the intake card of one order. Opening fetches the order's last intake record and
// the office's notes file, merges them, writes and sends the merged record at once and
// deletes the notes file from the exchange folder; then the advisor records the intake, and
// "ZAPISZ" writes and sends the record again.
//
// Choices of this card (the files it uses are described in outbox.h):
// - The card starts from what the tablet holds that the exchange folder may lack (an intake
//   kept in memory, else a record waiting in the outbox), merged with the exchange folder's
//   record when that one changed since the tablet's base; otherwise from the exchange
//   folder's record; otherwise, when there is none or it cannot be reached, from the base,
//   the last record the tablet sent or fetched (and a notice says so). Which one wins is
//   decided by what each side holds, never by the time stamps.
// - The opening is one step of the exchange (exchange_step): once the exchange proves
//   unreachable, the rest of the opening goes on locally at once, with the one message of
//   the operation that found it so. The saves that do not reach the exchange wait in the
//   outbox.
// - A fetched record or notes file whose checksum fails is kept aside and not read, and the
//   advisor is told.
// - The office's notes file is deleted from the exchange folder only once a record holding
//   its content has been sent there.
// - When the record cannot be written into the advisor folder the advisor is told, nothing
//   is sent, the notes file stays in the exchange folder, the intake is kept in memory, and
//   "ZAPISZ" leaves the card open so that the intake can be saved again; leaving the card
//   then asks first.
// - A missing picture file gives a placeholder text in the picture area; marks are placed
//   and written as on the picture.
// - The intake report (intake_report.h) is printed or saved as z_NNNNNN.pdf in the advisor
//   folder, with the signature the customer gave on this card; the signature is kept as a
//   picture beside the record. With con_pdf on, the saved report also goes to the exchange
//   folder through the outbox. None of this touches the record file.
#pragma once

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/exchange_step.h"
#include "family/core/runtime.h"
#include "intake/c_zlec.h"
#include "intake/intake_record.h"
#include "intake/intake_report.h"
#include "intake/main_t.h"
#include "intake/outbox.h"

namespace hlv {

// Opens the checklist over the card; returns when it has closed.
class card_navigator {
 public:
  virtual ~card_navigator() = default;
  virtual void open_checklist() = 0;
};

// The card's toggle buttons, in the order of page 1.
enum class card_toggle {
  fuel_100,
  fuel_75,
  fuel_50,
  fuel_25,
  fuel_0,  // "Stan paliwa (%)"
  test_drive_tak,
  test_drive_nie,  // "Jazda próbna"
  wash_tak,
  wash_nie,  // "Mycie pojazdu"
  interior_tak,
  interior_nie,  // "Sprz.wnętrza"
};

enum class card_page { basic = 1, notes = 2 };  // "Informacje podstawowe", "Uwagi"

class akt_zlec {
 public:
  // The card for `order` of advisor slot `slot`; `rows` is the list's C_ZLEC.
  akt_zlec(runtime& rt, const c_zlec& rows, card_navigator& nav, int order, int slot);

  // The opening, in order: order data, caption and header lines, tb_wyn emptied, the record
  // and the notes file fetched and read, the merged record written and sent, the notes file
  // deleted from the exchange folder; then page 1 with the focus in the odometer box.
  void open();
  // Runs when the card is first shown and whenever the checklist has closed: the picture is
  // set again.
  void activate();

  // The odometer box changed to `text`: digits only, at most 8. A refused text returns false
  // and the box keeps what it had. Entering the box selects its whole content.
  bool odometer_edited(std::string_view text);
  static constexpr std::size_t odometer_digits = 8;
  void tap(card_toggle t);
  // The pointer over the picture area, in its pixels from the top-left corner.
  void pointer_moved(int x, int y);
  // A tap on the picture: a new mark at that point.
  void tap_picture(int x, int y);
  // A tap on mark `index` of marks(): a shown mark is unticked and hidden for good.
  void tap_mark(std::size_t index);
  // "C": every mark removed, the count starts again.
  void clear_marks();
  // The notes box changed; lines may end in LF, CR or CR LF.
  void notes_edited(std::string_view text);
  void show_page(card_page p) { page_ = p; }  // ">>>" and "<<<"
  // "Lista kontrolna".
  void checklist();
  // "ZAPISZ": write and send, then close (unless the record could not be written).
  void save();
  // "Koniec pracy" or Escape: close without writing. When the last write of the record failed,
  // the advisor is asked first; a card left so keeps its intake in memory (outbox.h).
  void end();

  // A stroke of the customer's signature has been drawn (points within the signature area);
  // "Wyczyść podpis" clears the area.
  void sign(signature_stroke stroke);
  void clear_signature() { signature_ = {}; }
  const customer_signature& signature() const { return signature_; }
  // The report as it is to be printed now.
  intake_report report();
  // Where the report and the signature picture are kept: the advisor folder.
  std::filesystem::path report_file() const;
  std::filesystem::path signature_file() const;
  // The Qt side has written the report into report_file() (`error` empty) or could not
  // (`error` says why). A saved report is named to the advisor, and with con_pdf on it goes
  // to the exchange folder through the outbox.
  void report_written(const std::string& error, bool tell_saved = true);
  // The printer chosen in the print dialog could not be started.
  void print_failed();
  // Whether a report is also kept as PDF and sent to the exchange folder (con_pdf).
  bool report_goes_to_exchange() const;
  // The same for the signature picture, written before each report and each "ZAPISZ" when
  // the customer has signed.
  void signature_written(const std::string& error);

  const std::string& caption() const { return caption_; }
  const std::string& header1() const { return header1_; }
  const std::string& header2() const { return header2_; }
  bool maximize() const { return maximize_; }
  card_page page() const { return page_; }
  const std::string& odometer_text() const { return odometer_text_; }
  bool selected(card_toggle t) const;
  static rgb_color toggle_color(bool selected) { return hlv::toggle_color(selected); }
  const vehicle_picture& picture() const { return picture_; }
  int pointer_x() const { return pointer_x_; }
  int pointer_y() const { return pointer_y_; }
  // Every mark placed since the card opened or "C", hidden ones included; mark i is number
  // i + 1. Its check box is drawn so that the tick sits on (x, y): see mark_box_origin.
  const std::vector<damage_mark>& marks() const { return state_.marks; }
  // "Ilość zaznaczeń": the marks shown.
  int mark_count() const;
  // How many marks have been numbered since the card opened, the last "C" or the record read.
  int mark_counter() const { return mark_counter_; }
  // Where a mark's check box of the given size goes so that its tick sits on the mark's point.
  static std::pair<int, int> mark_box_origin(const damage_mark& m, int box_width, int box_height) {
    return {m.x - box_width / 2, m.y - box_height / 2};
  }
  // The notes, lines separated by CR LF.
  const std::string& notes() const { return state_.notes; }
  const intake_state& state() const { return state_; }
  bool closed() const { return closed_; }
  int activations() const { return activations_; }
  // The last write of the record into the advisor folder failed.
  bool unsaved() const { return unsaved_; }

 private:
  // Writes the record into the advisor folder; on failure tells the advisor and holds the
  // intake in memory.
  bool write_record();
  // The opening's fetches, merges and send, as one step that `stop` ends.
  void opening(const std::atomic<bool>& stop);
  // "the exchange's record changed and the card shows both merged", for the opening.
  void tell_merged_at_opening();
  // Makes `s` the card's intake: its order, employee and advisor stay the card's.
  void adopt(intake_state s);
  // The advisor code the card's intake was opened with: its advisor folder.
  staff_code advisor_code() const { return staff_code::whole(state_.advisor); }
  // Tells once why the step's send did not go, when it did not.
  void tell_delivery(const exchange_step& step, const delivery& d, bool damage_told);
  template <class State>
  static auto& flag(State& s, card_toggle t);

  runtime& rt_;
  const c_zlec& rows_;
  card_navigator& nav_;
  int slot_;
  intake_state state_;
  int serwis_ = 0;
  hlv::date data_;
  std::string rodzaj_, marka_;
  std::string caption_, header1_, header2_, odometer_text_ = "0";
  vehicle_picture picture_;
  card_page page_ = card_page::basic;
  int pointer_x_ = 0, pointer_y_ = 0;
  int mark_counter_ = 0;
  bool maximize_ = false;
  bool closed_ = false;
  bool unsaved_ = false;
  int activations_ = 0;
  customer_signature signature_;
};

}  // namespace hlv
