/*
 * Moves saved intake records and copies of reports from the advisor folders to the exchange
 * folder, first taking in whatever the other side changed. A round writes the intakes held in
 * memory, queues what waits by file time and hands each item to the delivery of a record or of a
 * report. A record is delivered under the exchange lock of its order: fetch, three-way merge
 * against the stored base, write the merged record locally, send, and only then move the base
 * forward. What must outlast the run lies in files under each advisor folder; the table of held
 * intakes is in memory only and is guarded by its own mutex.
 */
#include "intake/outbox.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <system_error>
#include <tuple>

#include "exchange/exchange_lock.h"
#include "family/core/helpers.h"
#include "family/core/number_text.h"
#include "family/files/files.h"
#include "intake/intake_report.h"
#include "workshop/advisors.h"
#include "workshop/connection.h"

namespace hlv {

namespace fs = std::filesystem;

namespace {

constexpr const char* base_folder = "baza";
constexpr const char* fetched_folder = "odebrane";
constexpr const char* damaged_folder = "uszkodzone";
constexpr const char* reports_folder = "do_wyslania";

// What a record of the intake would say: the form in which the three sides are compared.
intake_state written(const intake_state& s) {
  // The state is formatted and parsed back, so two intakes that would give the same record compare
  // equal. The time stamp passed is a fixed empty one, so the time of saving never makes a
  // difference.
  return intake_content(record_content(format_intake_record(s, datetime{})));
}

// Ends each line, the last one too, with CR LF, so another line can be appended directly; no lines
// give an empty text.
std::string joined_lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// The side that changed a value since the base gives it; when both changed it differently,
// the tablet's stays and the other's is named in `other`.
template <class T>
T merged_value(const T& base, const T& ours, const T& theirs, bool& conflict) {
  // With base 100, ours 100 and theirs 130 the result is 130. With ours 120 instead, the result is
  // 120 and `conflict` becomes true. This early return leaves `conflict` as it was, so a caller
  // that reuses the flag has to clear it before each call.
  if (ours == base) return theirs;
  conflict = !(theirs == base) && !(theirs == ours);
  return ours;
}

// Merges lists by whole elements. From base {A, B}, ours {A, C} and theirs {A, B, D} comes {A, C,
// D}: B is in the base, so its absence from ours counts as a removal, while D is new. A removal
// made by the other side takes effect only when ours equals the base.
template <class T>
std::vector<T> merged_list(const std::vector<T>& base, const std::vector<T>& ours,
                           const std::vector<T>& theirs) {
  if (ours == base) return theirs;
  std::vector<T> out = ours;
  // What the other side added; what the tablet removed from the base stays removed.
  for (const T& t : theirs)
    if (std::find(ours.begin(), ours.end(), t) == ours.end() &&
        std::find(base.begin(), base.end(), t) == base.end())
      out.push_back(t);
  return out;
}

// The length of 12 is two characters for z_, six digits and a four-character ending, as in
// z_004711.zlc. It is tested first because the substr and iterator offsets after it rely on it.
bool is_numbered_name(std::string_view name, std::string_view ending) {
  if (name.size() != 12 || name.substr(0, 2) != "z_" || name.substr(8) != ending) return false;
  return std::all_of(name.begin() + 2, name.begin() + 8,
                     [](char c) { return c >= '0' && c <= '9'; });
}

// The orders of the files in `folder` named as `ending` says.
std::set<int> numbered_files(const fs::path& folder, std::string_view ending) {
  // A folder that cannot be opened, for instance one not created yet, gives an empty set: the
  // error code overload then yields no entries instead of throwing.
  std::set<int> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    std::string n = e.path().filename().string();
    if (is_numbered_name(n, ending) && e.is_regular_file(ec))
      out.insert(static_cast<int>(val_whole(n.substr(2, 6))));
  }
  return out;
}

std::string waiting_report_name(int order) {
  return std::string(reports_folder) + "\\" + report_pdf_name(order);
}

// The first half of the key in the table of held intakes. Holding, finding, releasing and listing
// must all build it here, since the keys are compared as plain text and two spellings of one
// folder would not match.
std::string folder_key(const runtime& rt, staff_code advisor_code) {
  return rt.resolve(advisor_folder_name(advisor_code)).lexically_normal().string();
}

// Keeps the resolved folder beside the state, so the intake can be written later without resolving
// the advisor's folder again.
struct held_entry {
  fs::path folder;
  intake_state state;
};
// The intakes held in memory, for the run and the rounds beside it.
struct held_intakes {
  // Guards `table`, whose key is the folder key and the order, so each order of a folder has at
  // most one held intake. The mutex is not recursive: code that has it must not call another
  // function here that takes it.
  std::mutex m;
  std::map<std::pair<std::string, int>, held_entry> table;
};

// doks_NNNNNN folders of the working folder, with their advisor codes.
std::vector<staff_code> advisor_codes_on_disk(const runtime& rt) {
  std::vector<staff_code> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(rt.current_folder(), ec)) {
    // Folders whose name yields no advisor code are skipped, and so are plain files with a fitting
    // name.
    std::optional<staff_code> code = advisor_code_of_folder(e.path().filename().string());
    if (code && e.is_directory(ec)) out.push_back(*code);
  }
  return out;
}

// Whether the file reads and holds exactly `bytes`.
bool holds(const fs::path& file, std::string_view bytes) {
  auto kept = read_file(file);
  return kept && *kept == bytes;
}

}  // namespace

intake_merge merge_intakes(const intake_state& base, const intake_state& ours,
                           const intake_state& theirs) {
  // Every comparison below uses these normalised forms, so a difference that a record cannot
  // express is not taken for a change.
  intake_state b = written(base), o = written(ours), t = written(theirs);
  intake_merge m;
  // Starting from the tablet's own state keeps whatever is not merged below, such as the order,
  // advisor and employee numbers that deliver_intake sets beforehand.
  m.state = ours;
  m.both_changed = !(o == b) && !(t == b);
  std::vector<std::string> other;

  bool conflict = false;
  m.state.odometer = merged_value(b.odometer, o.odometer, t.odometer, conflict);
  if (conflict) other.push_back("licznik " + std::to_string(t.odometer));
  conflict = false;
  int fuel = merged_value(fuel_written(b), fuel_written(o), fuel_written(t), conflict);
  // Fuel is compared in its written form, and the field is replaced only when the merge chose the
  // other side's level. On a conflict the merged value equals ours, so the tablet's own value
  // stays untouched.
  if (fuel != fuel_written(o)) m.state.fuel = t.fuel;
  if (conflict) other.push_back("paliwo " + std::to_string(fuel_written(t)));
  // When the tablet left the answer as in the base, the other side's whole pair is taken, not just
  // its yes/no part. Otherwise the tablet's pair stays. No conflict is noted because a two-valued
  // answer changed by both sides must have ended up the same.
  for (auto [mine, b_pair, o_pair, t_pair] :
       {std::tuple{&m.state.test_drive, b.test_drive, o.test_drive, t.test_drive},
        std::tuple{&m.state.wash, b.wash, o.wash, t.wash},
        std::tuple{&m.state.interior, b.interior, o.interior, t.interior}}) {
    // Two sides that both changed a yes/no answer gave the same one.
    if (o_pair.tak == b_pair.tak) *mine = t_pair;
  }
  for (int i = 0; i < checklist_items; ++i) {
    for (int j = 0; j < 2; ++j) {
      auto at = [&](const intake_state& s) {
        return s.checklist[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
      };
      // Cleared for each cell, because merged_value does not touch the flag when the tablet's
      // value equals the base; a conflict in one cell would otherwise be reported for later ones
      // as well.
      conflict = false;
      m.state.checklist[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
          merged_value(at(b), at(o), at(t), conflict);
      // Positions are named from 1 and the column by word: i = 2, j = 0 with the other side's
      // value 2 gives "poz. 3 stan 2".
      if (conflict)
        other.push_back("poz. " + std::to_string(i + 1) + (j == 0 ? " stan " : " zgoda ") +
                        std::to_string(at(t)));
    }
  }
  std::vector<std::string> notes =
      merged_list(notes_lines(b.notes), notes_lines(o.notes), notes_lines(t.notes));
  // The notes text is rebuilt only when the merge changed its lines; otherwise the tablet's text
  // keeps its exact form.
  if (notes != notes_lines(o.notes)) m.state.notes = joined_lines(notes);
  if (!other.empty()) {
    std::string line = "Drugi zapis:";
    for (std::size_t i = 0; i < other.size(); ++i) line += (i ? ", " : " ") + other[i];
    // The notes are split and joined again so that the last line is sure to end before this one is
    // added. An odometer conflict alone, with 130 on the other side, adds "Drugi zapis: licznik
    // 130".
    m.state.notes = joined_lines(notes_lines(m.state.notes)) + line + "\r\n";
  }
  std::vector<damage_mark> marks = merged_list(b.marks, o.marks, t.marks);
  if (marks != o.marks) m.state.marks = marks;
  return m;
}

std::optional<intake_state> merged_if_changed(const std::optional<std::string>& base,
                                              const intake_state& ours, const std::string& theirs) {
  intake_state b = base ? record_content(*base) : intake_state{};
  intake_state t = record_content(theirs);
  // Compared as records would say it, so a record that was merely saved again, with another time
  // stamp, causes no merge.
  if (written(t) == written(b)) return std::nullopt;
  return merge_intakes(b, ours, t).state;
}

// Keeps a reference to the runtime, which therefore has to outlive this object.
intake_files::intake_files(runtime& rt, staff_code advisor_code, int order)
    : rt_(rt), code_(advisor_code), order_(order) {}

// `name` is relative to the advisor folder and may begin with a subfolder, as in
// baza\z_004711.zlc.
fs::path intake_files::path(std::string_view name) const {
  return rt_.resolve(advisor_file_name(code_, name));
}

std::optional<std::string> intake_files::unsent() const {
  return read_record_text(path(intake_record_name(order_)));
}

std::optional<std::string> intake_files::base() const {
  return read_record_text(path(std::string(base_folder) + "\\" + intake_record_name(order_)));
}

void intake_files::set_base(const std::string& text) {
  std::error_code ec;
  fs::create_directories(path(base_folder), ec);
  write_file_atomic(path(std::string(base_folder) + "\\" + intake_record_name(order_)), text);
}

// The ending .przed lets this file lie in baza beside the pending notes file of the same order
// without taking its name.
std::optional<std::string> intake_files::before_notes() const {
  return read_record_text(
      path(std::string(base_folder) + "\\" + intake_notes_name(order_) + ".przed"));
}

void intake_files::set_before_notes(const std::string& record) {
  // Every send finds the notes file absent as a rule: the file is written only when the
  // record it keeps has changed.
  if (before_notes() == record) return;
  std::error_code ec;
  fs::create_directories(path(base_folder), ec);
  write_file_atomic(path(std::string(base_folder) + "\\" + intake_notes_name(order_) + ".przed"),
                    record);
}

// With notes {A, B} in `s`, {A} in `before` and {A2, C} from the office, the result is {A2, C, B}:
// A was known to the office and replaced by it, while B was not in the earlier record and is added
// at the end.
void apply_office_notes(intake_state& s, const std::string& notes,
                        const std::optional<std::string>& before) {
  // Taken before the next call, which replaces the notes in `s`.
  std::vector<std::string> ours = notes_lines(s.notes);
  apply_record_text(notes, true, s);
  if (!before) return;
  std::vector<std::string> known = notes_lines(record_content(*before).notes);
  std::vector<std::string> out = notes_lines(s.notes);
  std::vector<std::string> kept;
  for (const auto& l : ours)
    if (std::find(known.begin(), known.end(), l) == known.end() &&
        std::find(out.begin(), out.end(), l) == out.end())
      kept.push_back(l);
  // With nothing to add, the notes stay exactly as the office's file gave them.
  if (kept.empty()) return;
  out.insert(out.end(), kept.begin(), kept.end());
  s.notes = joined_lines(out);
}

std::optional<std::string> intake_files::pending_notes() const {
  return read_record_text(path(std::string(base_folder) + "\\" + intake_notes_name(order_)));
}

void intake_files::set_pending_notes(const std::optional<std::string>& text) {
  fs::path p = path(std::string(base_folder) + "\\" + intake_notes_name(order_));
  std::error_code ec;
  if (!text) {
    // Removing a file that is not there is no error, so clearing the notes twice does no harm.
    fs::remove(p, ec);
    return;
  }
  fs::create_directories(p.parent_path(), ec);
  write_file_atomic(p, *text);
}

// Ends in one of three ways: `text` is set when the file arrived and its check passed; `damaged`
// and `aside` are set when the check failed; otherwise only `outcome` tells what happened. A
// damaged file leaves `text` empty, so known() is false for it and callers test `damaged` first.
intake_files::fetched intake_files::fetch(exchange_step& step, const std::string& name,
                                          bool notes_file, bool quiet) {
  fetched out;
  // A fetched notes file lands under its own name, as the office sent it; a record does not,
  // since the outbox's record of the order has that name.
  std::string local = notes_file ? name : std::string(fetched_folder) + "\\" + name;
  fs::path landed = path(local);
  std::error_code ec;
  fs::create_directories(landed.parent_path(), ec);
  fetch_result r = fetch_as(rt_, name, code_, local, step, quiet);
  out.outcome = r.outcome;
  if (!r) return out;
  std::optional<std::string> text = read_record_text(landed);
  if (!text) {
    // The transfer went through but the landed file cannot be read. The outcome is turned into a
    // failure so that no caller takes the exchange's file as known.
    out.outcome = fetch_outcome::failed;
    return out;
  }
  if (!record_text_damaged(*text, notes_file)) {
    out.text = std::move(text);
    return out;
  }
  // Kept as it came, under a name that no later fetch reuses; the same bytes fetched again
  // (a record the office has not mended yet, at every round) are kept once.
  out.damaged = true;
  fs::create_directories(path(damaged_folder), ec);
  std::string stamp;
  // Keeps only the digits of the time and puts an underscore before the ninth: digits
  // 12345678901234 become 12345678_901234. The underscore makes the length jump from 8 to 10, so
  // it is added once.
  for (char c : ttoc(rt_.clock().now()))
    if (c >= '0' && c <= '9') stamp += stamp.size() == 8 ? std::string("_") + c : std::string(1, c);
  std::string bytes = read_file(landed).value_or(std::string());
  for (const auto& e : fs::directory_iterator(path(damaged_folder), ec)) {
    std::string n = e.path().filename().string();
    // The name followed by a dot limits the search to earlier copies of this same file, whatever
    // their stamp. On a match the landed file is removed and the older copy is named in `aside`.
    if (n.rfind(name + ".", 0) == 0 && e.is_regular_file(ec) && holds(e.path(), bytes)) {
      out.aside = advisor_file_name(code_, std::string(damaged_folder) + "\\" + n);
      fs::remove(landed, ec);
      return out;
    }
  }
  // The first try has no number; later ones add _1, _2 and so on until a name is free, so two
  // different damaged files with the same stamp do not replace each other. An error while asking
  // also ends the search.
  for (int n = 0;; ++n) {
    out.aside = std::string(damaged_folder) + "\\" + name + "." + stamp +
                (n ? "_" + std::to_string(n) : std::string());
    if (!fs::exists(path(out.aside), ec)) break;
  }
  fs::rename(landed, path(out.aside), ec);
  // Until here `aside` is relative to the advisor folder, as path() needs it; for telling the user
  // it gets the advisor folder's name in front. This has to come after the rename.
  out.aside = advisor_file_name(code_, out.aside);
  return out;
}

void tell_damaged(runtime& rt, const std::string& name, const intake_files::fetched& f) {
  std::string text = "Plik " + name +
                     " z wymiany jest uszkodzony (suma kontrolna się nie zgadza) i nie został "
                     "wczytany.\nJego kopię odłożono jako " +
                     f.aside + ".";
  // Only records, whose names begin with z_, hold back the tablet's own record, so a damaged notes
  // file is told without this paragraph.
  if (name.rfind("z_", 0) == 0)
    text +=
        "\nZapis w wymianie zostaje bez zmian, a przyjęcie z tego tabletu czeka na "
        "wysłanie, aż biuro zapisze go poprawnie.";
  tell_failure(rt.ui(), text, icon::exclamation, 0);
}

intake_files::fetched intake_files::fetch_record(exchange_step& step, bool quiet) {
  return fetch(step, intake_record_name(order_), false, quiet);
}

intake_files::fetched intake_files::fetch_notes(exchange_step& step, bool quiet) {
  return fetch(step, intake_notes_name(order_), true, quiet);
}

// Each early return leaves `sent` false. Up to the write of the merged record, a return also
// leaves the outbox's record as it was, so the next round can start over.
delivery deliver_intake(runtime& rt, exchange_step& step, staff_code advisor_code, int order) {
  delivery d;
  intake_files files(rt, advisor_code, order);
  // An intake that is only held in memory has no file here, so it is not sent until
  // write_held_intakes has written it.
  std::optional<std::string> local = files.unsent();
  if (!local || exchange_mode_now(rt) == exchange_mode::none || step.unreachable()) return d;
  // Fetch, merge and send while no other tablet does the same for this order.
  exchange_lock lock(step, intake_record_name(order));
  if (!lock.held()) {
    d.busy = lock.result() == exchange_lock::state::busy;
    return d;
  }
  intake_files::fetched theirs = files.fetch_record(step, true);
  // Asked before the result is judged: a lost connection is then reported through the step, which
  // ends the round, and not counted as an unknown record.
  if (step.unreachable()) return d;
  if (theirs.damaged) {
    d.damaged = true;
    d.aside = theirs.aside;
    return d;
  }
  if (!theirs.known()) {
    // A failed fetch says nothing about what the exchange folder holds: sending now could
    // replace a newer record of the office's.
    d.unknown = true;
    return d;
  }
  intake_state ours = record_content(*local);
  // These numbers are set on `ours` before the merge, since the merge starts from it and the
  // merged state is what gets written as the new record.
  ours.order = order;
  ours.advisor = advisor_code.number();
  ours.employee = val_whole(record_value(*local, "PRACOWNIK").value_or(""));
  bool changed = false;
  if (theirs.text) {
    if (std::optional<intake_state> merged = merged_if_changed(files.base(), ours, *theirs.text)) {
      ours = *merged;
      changed = true;
    }
  }
  // A notes file the office wrote since this tablet last looked goes in with the record:
  // another tablet opening the order later would read it over lines it never saw.
  intake_files::fetched notes = files.fetch_notes(step, true);
  if (step.unreachable()) return d;
  // Stored only when the exchange answered that there is no notes file. After a failed fetch one
  // may well be there, and a newer `before` would then make lines the office never saw look known
  // to it.
  if (notes.absent() && theirs.known()) files.set_before_notes(theirs.text.value_or(""));
  std::optional<std::string> held_notes = files.pending_notes();
  // Notes that the waiting record already holds are recognised by their content and not applied
  // again, for instance when an earlier send failed after the merge.
  if (notes.text && !(held_notes && record_content(*held_notes) == record_content(*notes.text))) {
    apply_office_notes(ours, *notes.text, files.before_notes());
    files.set_pending_notes(notes.text);
    changed = true;
  }
  if (changed) {
    fs::path folder = rt.resolve(advisor_folder_name(advisor_code));
    // The merged record goes into the outbox before it is sent, so a failed send keeps the merge
    // and the next try starts from it.
    if (!write_intake_record(folder, ours, rt.clock().now())) return d;
    // The local record now contains the other side's changes, so that side becomes the base.
    // Without this a retry with base 100, ours 120 and theirs 130 would find the same conflict and
    // add a second "Drugi zapis" line; with base 130 there is nothing to merge.
    if (theirs.text) files.set_base(*theirs.text);
    d.merged = true;
    // Read again because the text sent is the file just written, and the same text has to become
    // the base after the send.
    local = files.unsent();
    if (!local) return d;
  }
  if (!send_under_lock(rt, intake_record_name(order), advisor_code, lock, step)) return d;
  d.sent = true;
  // The next fetch will normally find this very record in the exchange folder, and with it as the
  // base no merge follows.
  files.set_base(*local);
  if (std::optional<std::string> pending = files.pending_notes()) {
    intake_files::fetched now_there = files.fetch_notes(step, true);
    // A notes file the office wrote since is another one: the next opening or send merges it.
    if (now_there.text && record_content(*now_there.text) == record_content(*pending))
      delete_from_exchange_folder(rt, intake_notes_name(order), &step);
    // Until the exchange has answered, the notes stay pending, so that the next opening does
    // not merge them a second time.
    if (now_there.known() || now_there.damaged) files.set_pending_notes(std::nullopt);
  }
  return d;
}

// Joins the orders that have a record file with those held in memory for the same folder. An order
// in both appears once, because the result is a set.
std::set<int> waiting_orders(const runtime& rt, staff_code advisor_code) {
  std::set<int> out = numbered_files(rt.resolve(advisor_folder_name(advisor_code)), ".zlc");
  std::string key = folder_key(rt, advisor_code);
  auto& h = rt.part<held_intakes>();
  std::lock_guard lock(h.m);
  for (const auto& [k, entry] : h.table)
    if (k.first == key) out.insert(k.second);
  return out;
}

std::size_t outbox_count(const runtime& rt, staff_code advisor_code) {
  return waiting_orders(rt, advisor_code).size();
}

// Reads the whole report before writing the copy, so when the report cannot be read its error is
// returned and a copy already waiting stays.
result<> queue_report(runtime& rt, staff_code advisor_code, int order) {
  fs::path from = rt.resolve(advisor_file_name(advisor_code, report_pdf_name(order)));
  fs::path to = rt.resolve(advisor_file_name(advisor_code, waiting_report_name(order)));
  auto bytes = read_file(from);
  if (!bytes) return std::move(bytes).error();
  std::error_code ec;
  fs::create_directories(to.parent_path(), ec);
  return write_file_atomic(to, *bytes);
}

bool deliver_report(runtime& rt, exchange_step& step, staff_code advisor_code, int order) {
  if (exchange_mode_now(rt) == exchange_mode::none || step.unreachable()) return false;
  // The first name is the local one under do_wyslania, the second the name in the exchange folder,
  // which has no subfolder.
  return send_binary_as(rt, waiting_report_name(order), report_pdf_name(order), advisor_code, step);
}

std::set<int> waiting_reports(const runtime& rt, staff_code advisor_code) {
  return numbered_files(rt.resolve(advisor_file_name(advisor_code, reports_folder)), ".pdf");
}

// The intake must already carry its advisor and order, since both form the key. The folder is
// resolved now, so a later change of working folder does not redirect the write. Holding the same
// order again replaces the earlier state.
void hold_unsaved_intake(const runtime& rt, const intake_state& s) {
  staff_code code = staff_code::whole(s.advisor);
  auto& h = rt.part<held_intakes>();
  std::lock_guard lock(h.m);
  h.table[{folder_key(rt, code), s.order}] = {rt.resolve(advisor_folder_name(code)), s};
}

std::optional<intake_state> held_intake(const runtime& rt, staff_code advisor_code, int order) {
  auto& h = rt.part<held_intakes>();
  std::lock_guard lock(h.m);
  auto it = h.table.find({folder_key(rt, advisor_code), order});
  if (it == h.table.end()) return std::nullopt;
  // Returns a copy, so the caller can work on it after the mutex is released.
  return it->second.state;
}

void release_held_intake(const runtime& rt, staff_code advisor_code, int order) {
  auto& h = rt.part<held_intakes>();
  std::lock_guard lock(h.m);
  h.table.erase({folder_key(rt, advisor_code), order});
}

// Intakes that belong to another working folder are neither written nor counted; they stay in the
// table. The mutex is held through the writes, so no newer state can be put in between a write and
// its erase.
std::size_t write_held_intakes(const runtime& rt) {
  std::string here = rt.current_folder().lexically_normal().string();
  std::size_t left = 0;
  auto& h = rt.part<held_intakes>();
  std::lock_guard lock(h.m);
  for (auto it = h.table.begin(); it != h.table.end();) {
    const held_entry& e = it->second;
    // The second comparison adds a trailing separator, because normalising a path keeps one that
    // is there and the working folder may be given either way.
    bool ours = e.folder.parent_path().lexically_normal().string() == here ||
                (e.folder.parent_path().lexically_normal() / "").string() == here;
    if (ours && write_intake_record(e.folder, e.state, rt.clock().now())) {
      it = h.table.erase(it);
    } else {
      left += ours ? 1 : 0;
      ++it;
    }
  }
  return left;
}

void remove_stale_temporaries(const runtime& rt) {
  for (staff_code code : advisor_codes_on_disk(rt)) {
    fs::path folder = rt.resolve(advisor_folder_name(code));
    remove_abandoned_temporaries(folder);
    // The folder for damaged files is left out because files get there by a rename and not through
    // write_file_atomic.
    for (const char* sub : {base_folder, fetched_folder, reports_folder})
      remove_abandoned_temporaries(folder / sub);
  }
}

outbox_round_result outbox_round(runtime& rt, bool beside) {
  outbox_round_result r;
  // Comes before the queue is built, so an intake that can be written now has its file and is sent
  // in this same round.
  write_held_intakes(rt);

  // One queued file. `written` is the file's modification time and only decides the order of
  // sending, not which content wins.
  struct waiting {
    fs::file_time_type written;
    staff_code code;
    int order;
    bool report;
  };
  std::vector<waiting> queue;
  std::size_t in_memory = 0;
  for (staff_code code : advisor_codes_on_disk(rt)) {
    for (int order : waiting_orders(rt, code)) {
      std::error_code ec;
      fs::path p = rt.resolve(advisor_file_name(code, intake_record_name(order)));
      fs::file_time_type t = fs::last_write_time(p, ec);
      // No file time means there is normally no file: the order is known only from memory. It
      // counts as waiting but cannot be sent in this round.
      if (ec)
        ++in_memory;
      else
        queue.push_back({t, code, order, false});
    }
    for (int order : waiting_reports(rt, code)) {
      std::error_code ec;
      fs::path p = rt.resolve(advisor_file_name(code, waiting_report_name(order)));
      fs::file_time_type t = fs::last_write_time(p, ec);
      if (!ec) queue.push_back({t, code, order, true});
    }
  }
  // Code and order settle equal times, and false sorts before true, so a record goes ahead of its
  // own report when their times are the same.
  std::sort(queue.begin(), queue.end(), [](const waiting& a, const waiting& b) {
    return std::tie(a.written, a.code, a.order, a.report) <
           std::tie(b.written, b.code, b.order, b.report);
  });
  r.waiting = static_cast<int>(queue.size() + in_memory);
  if (queue.empty() || exchange_mode_now(rt) == exchange_mode::none) return r;

  exchange_step step(rt, step_options{.quiet = true, .beside = beside});
  // A step of the screen's has the exchange: it sends what it needs itself, the rest waits for
  // the next round.
  if (!step.has_turn()) return r;
  // A round may wait for a server that does not answer: the notice says for what.
  std::string busy = "Wysyłanie czekających przyjęć (" + std::to_string(queue.size()) + ")";
  if (exchange_mode_now(rt) == exchange_mode::ftp) busy += ". " + ftp_waiting_text(rt);
  rt.ui().show_notice({busy + "..."});
  for (const waiting& w : queue) {
    // Each record has the time of one save.
    step.restart_clock();
    delivery d;
    if (w.report) {
      d.sent = deliver_report(rt, step, w.code, w.order);
      r.reports += d.sent;
    } else {
      d = deliver_intake(rt, step, w.code, w.order);
    }
    // deliver_intake returns before sending in each of these three cases, so such a record is also
    // counted as failed below.
    r.damaged += d.damaged;
    r.unknown += d.unknown;
    r.busy += d.busy;
    if (d.damaged) r.damaged_names.push_back(intake_record_name(w.order));
    if (!d.sent) {
      // An exchange that cannot be reached is not asked again in this round; one record the
      // exchange refuses does not hold back those behind it.
      ++r.failed;
      if (step.unreachable()) {
        r.stopped = true;
        break;
      }
      continue;
    }
    ++r.sent;
    r.merged += d.merged;
  }
  // Five queued files and one intake in memory make 6; after three sends 3 remain. Items not tried
  // because the round stopped are thus still counted.
  r.waiting -= r.sent;
  std::string damaged;
  if (r.damaged) {
    damaged = " Uszkodzone zapisy w wymianie (zostają bez zmian, przyjęcia czekają):";
    for (std::size_t i = 0; i < r.damaged_names.size(); ++i)
      damaged += (i ? ", " : " ") + r.damaged_names[i];
    damaged += ".";
  }
  if (r.busy)
    damaged += " Inny tablet wysyłał w tym czasie przyjęcie tego samego zlecenia: " +
               std::to_string(r.busy) + ".";
  if (r.unknown)
    damaged += " Nie udało się odczytać zapisu z wymiany, więc go nie nadpisano: " +
               std::to_string(r.unknown) + ".";
  // A single failure is enough for this notice, even when other items were sent; the waiting count
  // then tells what is left.
  if (r.failed) {
    rt.ui().show_notice({"Przyjęcia czekające na wysłanie: " + std::to_string(r.waiting) +
                             ". Wymiana nie przyjmuje plików, następna próba za " +
                             std::to_string(outbox_interval_seconds(rt)) + " s." + damaged,
                         5000});
  } else {
    std::string text = "Wysłano czekające przyjęcia: " + std::to_string(r.sent);
    if (r.merged)
      text += ", w tym połączone z nowszym zapisem z wymiany: " + std::to_string(r.merged);
    if (r.reports) text += ", w tym wydruki przyjęcia: " + std::to_string(r.reports);
    rt.ui().show_notice({text + "." + damaged, damaged.empty() ? 3000 : 5000});
  }
  return r;
}

}  // namespace hlv
