/*
 * Runs a command console behind a phrase whose hash is kept in the installation settings. open()
 * closes tables, checks the phrase and creates the session; wykonaj() then logs each command,
 * executes it and hands it to the executed() hook, and koniec() tears this down. Once closed_ is
 * set, wykonaj() and koniec() do nothing. The derived consoles choose which tables to close, and
 * com_line also keeps its history in the runtime variable tb_line.
 */
#include "dialogs/console/comm_line.h"

#include "dialogs/signin/password.h"
#include "family/program/installation.h"
#include "family/tables/table_registry.h"

namespace hlv {

// A phrase stored in any form but the hashed one counts as not set.
bool console_phrase_set(runtime& rt) {
  return password_form(load_installation(rt).console_phrase) == stored_password::hashed;
}

bool console_phrase_matches(runtime& rt, std::string_view typed) {
  installation_settings inst = load_installation(rt);
  if (password_form(inst.console_phrase) != stored_password::hashed) {
    tell_failure(rt.ui(),
                 "Hasło wiersza poleceń nie zostało ustalone dla tej instalacji: instalator "
                 "zapisuje je w pliku HLV_INST.MEM (inst_konsola, inst_kon_dl) wierszami, które "
                 "drukuje polecenie hlv_family_host --console-hash.");
    return false;
  }
  // What is typed after the phrase does not count.
  std::size_t n = inst.console_phrase_length > 0
                      ? static_cast<std::size_t>(inst.console_phrase_length)
                      : typed.size();
  // Refuses short input before the comparison. With a stored length of 6, "abcdefgh" is compared
  // as "abcdef"; with zero or less, all the typed text counts.
  if (typed.size() < n) return false;
  return decr_pas(typed.substr(0, n), inst.console_phrase);
}

console_base::console_base(runtime& rt, signin_screens& screens, std::string caption)
    : rt_(rt), screens_(screens), caption_(std::move(caption)) {}

std::string console_base::run_caption() {
  return "Wykonaj";
}
std::string console_base::end_caption() {
  return "Koniec";
}

void console_base::open() {
  close_tables();
  if (!console_phrase_set(rt_)) {
    console_phrase_matches(rt_, {});  // tells the user why there is no console
    closed_ = true;
    return;
  }
  if (!ask_tak_nie(rt_, screens_, console_phrase_caption,
                   [this](std::string_view typed) { return console_phrase_matches(rt_, typed); })) {
    closed_ = true;
    return;
  }
  // The callback holds this, so the console must not move or die while the session can still
  // write.
  session_ = std::make_unique<command_session>(
      rt_, [this](std::string line) { append_log(std::move(line)); });
  started();
}

void console_base::append_log(std::string line) {
  log_ += '\r';
  log_ += line;
}

void console_base::wykonaj() {
  if (closed_ || !session_) return;
  // A copy keeps the log, the session and executed() on the same text even if command_ changes
  // meanwhile.
  std::string line = command_;
  append_log(line);
  session_->execute(line);
  executed(line);
  // The error handler may have ended the program: the console goes with it.
  if (rt_.end_requested()) koniec();
}

void console_base::koniec() {
  if (closed_) return;
  session_.reset();
  close_tables();
  closed_ = true;
}

com_line::com_line(runtime& rt, signin_screens& screens)
    : console_base(rt, screens, "Wiersz poleceń") {}

void com_line::started() {
  // Each console window starts its history anew.
  count_ = 0;
  rt_.vars().set("tb_line", array(0, 1));
}

void com_line::close_tables() {
  rt_.tables().close_all();
}

void com_line::executed(const std::string& line) {
  ++count_;
  // Rows count from 1 and the last is reserved for the new line: at the third command, old rows 1
  // and 2 are copied and row 3 is written.
  array history(static_cast<std::size_t>(count_), 1);
  if (const auto* old = std::get_if<array>(&rt_.vars().get("tb_line")))
    for (std::size_t r = 1; r <= old->rows() && r < history.rows(); ++r) history.at(r) = old->at(r);
  history.at(static_cast<std::size_t>(count_)) = line;
  rt_.vars().set("tb_line", std::move(history));
}

std::vector<std::string> com_line::history() const {
  std::vector<std::string> out;
  // Gives an empty list when tb_line no longer holds an array.
  if (const auto* a = std::get_if<array>(&rt_.vars().get("tb_line")))
    for (std::size_t r = 1; r <= a->rows(); ++r) out.push_back(as_text(a->at(r)));
  return out;
}

namespace comm_lib {

comm_line::comm_line(runtime& rt, signin_screens& screens)
    : console_base(rt, screens, "Wiersz poleceń") {}

// Closes just the current database, where com_line closes all tables.
void comm_line::close_tables() {
  rt_.tables().close_current_database();
}

}  // namespace comm_lib

void comm_line(runtime& rt, signin_screens& signin, console_screens& screens) {
  rt.tables().close_all();
  com_line window(rt, signin);
  window.open();
  if (!window.closed()) screens.open_com_line(window);
  rt.tables().close_all();
}

}  // namespace hlv
