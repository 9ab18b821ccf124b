// The service console in its two forms: the window com_line, opened by the routine
// comm_line, with the history of its lines in the global array tb_line; and the smaller class
// comm_line of the class library (comm_lib), which a module creates and shows itself. Both
// ask for the console access phrase first and run each line in a command_session.
//
// The access phrase is an installation setting kept only as a hash (inst_konsola, with its
// length inst_kon_dl, in HLV_INST.MEM); an installation without it has no console.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/console/command_session.h"
#include "dialogs/signin/small_forms.h"
#include "family/core/runtime.h"

namespace hlv {

class signin_screens;
class com_line;
namespace comm_lib {
class comm_line;
}

// Opens the console windows; each call returns when its window has closed.
class console_screens {
 public:
  virtual ~console_screens() = default;
  virtual void open_com_line(com_line& window) = 0;
  virtual void open_comm_line(comm_lib::comm_line& form) = 0;
};

inline constexpr const char* console_phrase_caption = "Obsługa wiersza polecenia";

// Whether `typed` begins with the installation's access phrase, letter case aside. Without a
// phrase in hash form the user is told how an installer sets one, and nothing matches.
bool console_phrase_matches(runtime& rt, std::string_view typed);
// Whether the installation has an access phrase the console can check.
bool console_phrase_set(runtime& rt);

// What both forms share: the access phrase, the command box, the log and "Wykonaj".
class console_base {
 public:
  const std::string& caption() const { return caption_; }
  static std::string run_caption();
  static std::string end_caption();

  // Asks for the access phrase; not given, the console is closed before anybody types.
  void open();
  bool closed() const { return closed_; }

  const std::string& command() const { return command_; }
  void set_command(std::string_view text) { command_ = text; }
  // Every executed line and what the commands printed, each after a carriage return.
  const std::string& log() const { return log_; }

  // "Wykonaj".
  void wykonaj();
  // "Koniec" and Escape.
  void koniec();

 protected:
  console_base(runtime& rt, signin_screens& screens, std::string caption);
  virtual ~console_base() = default;
  virtual void close_tables() = 0;
  virtual void started() {}
  virtual void executed(const std::string&) {}
  runtime& rt_;

 private:
  void append_log(std::string line);
  signin_screens& screens_;
  std::string caption_;
  std::string command_;
  std::string log_;
  std::unique_ptr<command_session> session_;
  bool closed_ = false;
};

// The console window "Wiersz poleceń": the command box is a drop-down of the history.
class com_line : public console_base {
 public:
  com_line(runtime& rt, signin_screens& screens);
  // The history: tb_line as a list, in the order the lines ran.
  std::vector<std::string> history() const;
  int count() const { return count_; }

 private:
  void close_tables() override;
  void started() override;
  void executed(const std::string& line) override;
  int count_ = 0;
};

namespace comm_lib {

// The class of the class library: a one-line command box, a read-only log, no history. It
// closes the current database with its tables (every table without one).
class comm_line : public console_base {
 public:
  comm_line(runtime& rt, signin_screens& screens);

 private:
  void close_tables() override;
};

}  // namespace comm_lib

// The routine: closes every table and database, shows the console window and, once it has
// closed, closes every table and database again.
void comm_line(runtime& rt, signin_screens& signin, console_screens& screens);

}  // namespace hlv
