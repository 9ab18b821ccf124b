/*
 * Holds the settings screen's state: the advisor rows, the connection fields and the status line.
 * The constructor loads both groups from the run's variables, and the setters change only the
 * screen's own copies. Saving moves the copies into the variables and then writes the two files,
 * while the connection test uses the typed fields without saving them. Snapshots taken at loading
 * let a cancel after a failed save bring the variables back.
 */
#include "startup/opcje.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "family/core/helpers.h"
#include "family/core/number_text.h"
#include "family/files/files.h"
#include "family/files/mem_file.h"
#include "family/net/internet.h"
#include "family/net/net_options.h"
#include "workshop/advisors.h"
#include "workshop/connection.h"

namespace hlv {

const opcje_texts& opcje::texts() {
  static const opcje_texts t{
      "Parametry pracy modułu aktywnego przyjęcia klienta",
      "Lista doradców serwisowych",
      {"Imię", "Nazwisko", "Kod prac.", "Kod doradcy"},
      "Parametry połączenia z bazą aktywnych zleceń",
      "Nazwa serwera FTP",
      "Użytkownik",
      "Hasło",
      "Folder na serwerze",
      "Folder sieci lokalnej",
      "Status połączenia",
      "włącz serwis FTP",
      "włącz serwis lokalny",
      "moduł 'tablet' uruchamiaj na pełnym ekranie",
      "Test połączenia",
      "Zapisz",
      "Rezygnacja",
  };
  return t;
}

// Rows count from 1 on the screen and from 0 in the array, so row 1 gives index 0. The row
// accessors all pass through here, so a number outside 1 to `rows` throws before the array is
// touched.
std::size_t opcje::index(int n) {
  if (n < 1 || n > rows) throw std::out_of_range("opcje: no row " + std::to_string(n));
  return static_cast<std::size_t>(n - 1);
}

std::string opcje::cut(std::string_view t, std::size_t width) {
  return std::string(t.substr(0, width));
}

opcje::opcje(runtime& rt) : rt_(rt) {
  load_advisors(rt);
  for (int n = 1; n <= rows; ++n) {
    advisor_slot s = advisor(rt, n);
    rows_[index(n)] = {s.first_name, s.last_name, s.employee, s.advisor};
  }
  load_connection(rt);
  connection_settings c = connection(rt);
  server_ = c.server;
  user_ = c.user;
  password_ = c.password;
  server_folder_ = c.server_folder;
  share_folder_ = c.share_folder;
  ftp_on_ = c.ftp_on;
  share_on_ = c.share_on;
  status_ = "wciśnij 'test połączenia' żeby sprawdzić";
  full_screen_ = c.full_screen();
  // Taken after both loads, so that they hold the state which cancel() returns to.
  loaded_advisors_ = advisors_snapshot(rt);
  loaded_connection_ = connection_snapshot(rt);
}

std::string opcje::code_text(int n, code which) const {
  const row& r = rows_[index(n)];
  return fixed_text(which == code::employee ? r.employee : r.advisor.value(), 0);
}

void opcje::set_first_name(int n, std::string_view text) {
  rows_[index(n)].first_name = cut(text, name_width);
}

void opcje::set_last_name(int n, std::string_view text) {
  rows_[index(n)].last_name = cut(text, name_width);
}

// Takes digits only, after trimming: " 12 " is stored as 12, while "1a" or too many digits returns
// false and leaves the row as it was. Blank text passes both checks, so a code can be cleared.
bool opcje::set_code(int n, code which, std::string_view text) {
  std::string_view digits = trim(text);
  if (digits.size() > code_digits ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  row& r = rows_[index(n)];
  if (which == code::employee)
    r.employee = val(digits);
  else
    r.advisor = staff_code::whole(val_whole(digits));
  return true;
}

// Ticking one service unticks the other, but unticking leaves the other alone, so both may be off.
void opcje::tick_ftp(bool on) {
  ftp_on_ = on;
  if (on) share_on_ = false;
}

void opcje::tick_share(bool on) {
  share_on_ = on;
  if (on) ftp_on_ = false;
}

void opcje::set_status(std::string text) {
  status_ = cut(text, text_width);
  if (status_changed_) status_changed_(status_);
}

void opcje::test_connection() {
  if (trim(server_).empty()) {
    tell_failure(rt_.ui(), "Musisz najpierw zdefiniować parametry serwera FTP...");
    return;
  }
  set_status("czekaj...");
  // The status changes only after the server check, and the test works on trimmed copies, leaving
  // the fields as typed.
  std::string host(trim(server_)), user(trim(user_)), password(trim(password_));
  set_status("trwa łączenie...");
  inet_handle open = internet_open(rt_, agent_rkm);
  if (!open) {
    set_status("Nie można nawiązać połączenia z internetem...");
    return;
  }
  // A server that accepts and never answers would hold the screen for the connection
  // time-out: the login waits beside it, and "Przerwij" ends it.
  inet_handle conn = 0;
  // Both the flag and the handle are shared by reference with the login step; the handle stays 0
  // unless the login yields one, and 0 is reported as no connection.
  std::atomic<bool> stop{false};
  rt_.ui().wait_for("Test połączenia z serwerem " + host + "...", stop, [&] {
    transfer_limits_scope limits(transfer_limits{&stop});
    conn = internet_connect(open, host, user, password);
  });
  if (!conn) {
    internet_close(open);
    set_status("Nie można nawiązać połączenia z serwerem...");
    return;
  }
  set_status("Połączenie nawiązano (parametry poprawne)...");
  // The connection was opened through the session handle, so it is closed first. The failed login
  // above has only the session to close.
  internet_close(conn);
  internet_close(open);
}

void opcje::save() {
  for (int n = 1; n <= rows; ++n) {
    const row& r = rows_[index(n)];
    set_advisor(rt_, n, {r.first_name, r.last_name, r.employee, r.advisor});
  }
  // The variables are filled before any writing because the save functions are given only the
  // runtime, not the screen's fields.
  set_connection(rt_, {server_, user_, password_, server_folder_, share_folder_, ftp_on_, share_on_,
                       full_screen_ ? "T" : "N"});
  // Set before the first write, so that either early return below leaves cancel() knowing there is
  // something to undo.
  globals_changed_ = true;
  // Both files or neither: DOR.MEM is put back when CON_PAR.MEM cannot be written. Each file
  // that cannot be written has told the user why; the screen then stays open so that nothing
  // typed is lost.
  const std::filesystem::path dor = mem_path(rt_, "DOR");
  // An existing file may differ in letter case from the built path; using the one found makes the
  // restore reach the same file.
  const std::filesystem::path dor_file = find_existing(dor).value_or(dor);
  std::error_code ec;
  const bool dor_existed = std::filesystem::exists(dor_file, ec);
  // Read before save_advisors() overwrites it. A failure here stands for two cases, no earlier
  // file or an unreadable one, and dor_existed tells them apart.
  const auto dor_before = dor_existed ? read_file(dor_file) : result<std::string>(failure{});
  if (!save_advisors(rt_)) return;
  if (!save_connection(rt_)) {
    // Old contents are written back if they were read; a file that did not exist before is removed
    // again. One that existed but could not be read counts as not put back.
    bool put_back = dor_before ? bool(write_file_atomic(dor_file, *dor_before))
                               : !dor_existed && std::filesystem::remove(dor_file, ec);
    // What could not be put back is in force: giving up then keeps it in the run too.
    if (!put_back) loaded_advisors_ = advisors_snapshot(rt_);
    return;
  }
  rt_.ui().show_message({"Parametry bazy zleceń oraz lista doradców zostały zapamiętane...",
                         "Gotowe...", buttons::ok, icon::information, 4000});
  // Reached only when both files are written; the failing paths return earlier and leave the
  // screen open.
  closed_ = true;
}

void opcje::restore_loaded() {
  restore_advisors(rt_, loaded_advisors_);
  restore_connection(rt_, loaded_connection_);
}

void opcje::cancel() {
  // After a save that failed the run's variables hold what was typed; they go back to what
  // the screen loaded, as if nothing had been saved.
  if (globals_changed_) restore_loaded();
  closed_ = true;
}

}  // namespace hlv
