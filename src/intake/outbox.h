// The way of an intake record from the advisor folder to the office, independent of the card.
//
// A record in the advisor folder (doks_000012\z_004711.zlc) is one the advisor saved and the
// exchange folder has not taken yet: together they are the advisor's outbox. Beside them, in
// the folder baza, lies for each order the last record the tablet sent or fetched: the base
// that the tablet's edit started from. Before a record is sent, the exchange folder's record
// is fetched; when what it says differs from the base, the office or another tablet changed
// the intake meanwhile and the two are merged (merge_intakes), never overwritten. Nothing here
// looks at a clock: a tablet whose clock went back, or an office that writes older time
// stamps, changes nothing of what is kept.
//
// Further folders of the advisor folder: odebrane, where fetched records land before they are
// compared; uszkodzone, where a fetched file whose checksum fails is kept aside; and in baza
// the notes file that a waiting record holds (u_004711.zlc), which is deleted from the
// exchange folder only once that record has been sent.
//
// An intake whose record cannot even be written into the advisor folder (a full disk) is kept
// in memory for the rest of the run (hold_unsaved_intake); each round of the outbox tries to
// write it first, and the card of that order starts from it.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "exchange/routing.h"
#include "family/core/result.h"
#include "family/core/runtime.h"
#include "family/core/staff_code.h"
#include "intake/intake_record.h"

namespace hlv {

// Merges the tablet's intake `ours` and the exchange folder's `theirs`, both grown from
// `base`. What only one side changed comes from that side. Where both changed: the marks of
// both are kept (the tablet's, then those the other side added), the notes keep the tablet's
// lines followed by the other side's lines that the tablet's lack, yes/no questions answered
// TAK on either side stay TAK, and an odometer reading, a fuel level or a checklist value
// that both set differently keeps the tablet's, with the other one written into the notes
// ("Drugi zapis: ..."), so that nothing either side recorded is lost.
struct intake_merge {
  intake_state state;
  bool both_changed = false;  // each side changed something since the base
};
intake_merge merge_intakes(const intake_state& base, const intake_state& ours,
                           const intake_state& theirs);
// The merge of `ours` with the exchange folder's record `theirs` when that record says
// something else than the base (a missing base counts as an empty intake); nothing when it
// does not, and `ours` then stands as it is.
std::optional<intake_state> merged_if_changed(const std::optional<std::string>& base,
                                              const intake_state& ours, const std::string& theirs);

// One order's files in one advisor folder.
class intake_files {
 public:
  intake_files(runtime& rt, staff_code advisor_code, int order);

  // The record waiting in the outbox, as the reader takes it; nothing when none waits.
  std::optional<std::string> unsent() const;
  // The last record the tablet sent or fetched for the order.
  std::optional<std::string> base() const;
  void set_base(const std::string& text);
  // The exchange folder's record as it stood when the tablet last found no notes file of the
  // order there: an office's notes file that comes later was written from that record or a
  // later one (apply_office_notes).
  std::optional<std::string> before_notes() const;
  void set_before_notes(const std::string& record);
  // The notes file that the waiting record holds and that is still to be deleted from the
  // exchange folder once the record is sent.
  std::optional<std::string> pending_notes() const;
  void set_pending_notes(const std::optional<std::string>& text);

  struct fetched {
    fetch_outcome outcome = fetch_outcome::failed;
    std::optional<std::string> text;  // the file as read, when it arrived whole and checked
    // It arrived and its checksum fails (cut short, half written, a sum over other bytes): a
    // copy is kept in uszkodzone as `aside` (once for the same bytes), and the exchange
    // folder's file is left as it is.
    bool damaged = false;
    std::string aside;
    bool absent() const { return outcome == fetch_outcome::absent; }
    // Whether the exchange folder's state of the file is known: read, or answered absent.
    bool known() const { return text || absent(); }
  };
  // Fetches the exchange folder's record (notes file) without touching the outbox's record.
  // A damaged file is not told: the caller tells (tell_damaged). `quiet` shows none of the
  // transfer's notices either.
  fetched fetch_record(exchange_step& step, bool quiet = false);
  fetched fetch_notes(exchange_step& step, bool quiet = false);

  staff_code advisor_code() const { return code_; }
  int order() const { return order_; }

 private:
  fetched fetch(exchange_step& step, const std::string& name, bool notes_file, bool quiet);
  std::filesystem::path path(std::string_view name) const;

  runtime& rt_;
  staff_code code_;
  int order_;
};

// Reads the office's notes file `notes` into `s` as the family reads a notes file after the
// record: its notes replace the record's. Except for the notes lines of `s` that the record did
// not hold yet when the tablet last found no notes file (`before`): the office may have written
// its file from a record without them (another tablet's intake, saved while the office wrote),
// so they are kept after the office's lines. Without `before` the office's notes replace all.
void apply_office_notes(intake_state& s, const std::string& notes,
                        const std::optional<std::string>& before);

// Tells the advisor that the exchange folder's file `name` is damaged and was not read, where
// its copy was kept, and, for a record, that the tablet's record waits until the office has
// written a whole one.
void tell_damaged(runtime& rt, const std::string& name, const intake_files::fetched& f);

// How sending one order's waiting record went.
struct delivery {
  bool sent = false;     // it reached the exchange folder and left the outbox
  bool merged = false;   // the exchange folder's record had changed and was merged in
  bool damaged = false;  // the exchange folder's record is damaged: left there, ours waits
  bool unknown = false;  // the exchange folder's record could not be fetched: ours waits
  bool busy = false;     // another tablet held the order's lock all the time: ours waits
  std::string aside;     // damaged: where its copy was kept
};
// Sends the waiting record of `order` under the exchange folder's lock of the record: the
// exchange folder's record is fetched first and merged in when it changed since the base. The
// record goes only once the exchange folder's record was read, or the exchange answered that
// there is none; on any other failure it keeps waiting and the exchange folder is left as it
// was. After the send the record sent is the new base, and a notes file the record holds is
// deleted from the exchange folder when it is still the one merged. Quiet: the caller tells.
delivery deliver_intake(runtime& rt, exchange_step& step, staff_code advisor_code, int order);

// The orders waiting in an advisor's outbox (records in the folder and intakes held in
// memory), and how many.
std::set<int> waiting_orders(const runtime& rt, staff_code advisor_code);
std::size_t outbox_count(const runtime& rt, staff_code advisor_code);

// Keeps an intake whose record could not be written; a later write of it lets it go.
void hold_unsaved_intake(const runtime& rt, const intake_state& s);
std::optional<intake_state> held_intake(const runtime& rt, staff_code advisor_code, int order);
void release_held_intake(const runtime& rt, staff_code advisor_code, int order);
// Writes the held intakes of the working folder into their advisor folders; returns how many
// of them are still held.
std::size_t write_held_intakes(const runtime& rt);

// Intake reports on their way to the office (con_pdf on): a copy of the report z_NNNNNN.pdf
// waits in the advisor folder's folder do_wyslania until the exchange folder has taken it
// whole, in a binary transfer, under the same name; a newer report of the order replaces one
// that still waits. The report itself stays in the advisor folder.
result<> queue_report(runtime& rt, staff_code advisor_code, int order);
// Sends the waiting report of `order`; true when it reached the exchange folder.
bool deliver_report(runtime& rt, exchange_step& step, staff_code advisor_code, int order);
std::set<int> waiting_reports(const runtime& rt, staff_code advisor_code);

// One round of the outbox over every advisor folder of the working folder: intakes held in
// memory are written, then the waiting records and reports are sent, oldest first, until the
// exchange is found unreachable (it is then not asked again in this round); a record that the
// exchange refuses (a full disk, a folder it may not write) stays and the next one is tried. Shows
// one notice while it runs and one with the outcome, which also names the damaged records of the
// exchange folder kept aside on the way; never a message box.
struct outbox_round_result {
  int sent = 0;     // records and reports
  int reports = 0;  // of them reports
  int waiting = 0;  // still in the outbox afterwards
  int merged = 0;
  int failed = 0;        // sends that did not go
  int damaged = 0;       // the exchange folder's record is damaged: left there, ours waits
  int unknown = 0;       // the exchange folder's record could not be fetched: ours waits
  int busy = 0;          // another tablet held the order's lock
  bool stopped = false;  // the exchange was unreachable (or the round stopped) and it ended there
  std::vector<std::string> damaged_names;  // the exchange's damaged records, by name
};
// `beside`: the round runs beside the screen (the board stays in use) and yields the
// exchange to a step of the screen's (exchange_step.h); it does nothing while one runs.
outbox_round_result outbox_round(runtime& rt, bool beside = false);

// Removes what a run killed in the middle of a write left in the advisor folders of the
// working folder: the hidden temporary files of write_file_atomic whose program is gone.
void remove_stale_temporaries(const runtime& rt);

}  // namespace hlv
