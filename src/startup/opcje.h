// opcje: the options screen, where the advisor table and the connection settings are edited
// and the FTP connection is tried. The screen works on its own copy of both; the run's
// variables and the settings files DOR.MEM and CON_PAR.MEM change only on "Zapisz".
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "family/core/runtime.h"
#include "family/core/staff_code.h"

namespace hlv {

// The screen's fixed texts (Windows-1250), for the view.
struct opcje_texts {
  std::string title;                   // the window's caption
  std::string advisors_heading;        // "Lista doradców serwisowych"
  std::array<std::string, 4> columns;  // "Imię", "Nazwisko", "Kod prac.", "Kod doradcy"
  std::string connection_heading;
  // "Nazwa serwera FTP", "Użytkownik", "Hasło", "Folder na serwerze", "Folder sieci lokalnej",
  // "Status połączenia"
  std::string server, user, password, server_folder, share_folder, status;
  std::string ftp_on, share_on, full_screen;  // the tick boxes
  std::string test, save, cancel;             // the buttons
};

class opcje {
 public:
  static constexpr int rows = 12;
  // Characters a field takes: the names, and the connection texts.
  static constexpr std::size_t name_width = 40;
  static constexpr std::size_t text_width = 200;
  // Digits a code takes (input mask "9999").
  static constexpr std::size_t code_digits = 4;

  enum class code { employee, advisor };

  static const opcje_texts& texts();
  static const std::string& caption() { return texts().title; }  // the window's

  // Opens the screen: loads DOR.MEM and CON_PAR.MEM (when they are there) into the run's
  // variables and fills the fields from them.
  explicit opcje(runtime& rt);

  // Row n, 1 to 12.
  const std::string& first_name(int n) const { return rows_[index(n)].first_name; }
  const std::string& last_name(int n) const { return rows_[index(n)].last_name; }
  // A code as the field shows it ("0" for none).
  std::string code_text(int n, code which) const;
  void set_first_name(int n, std::string_view text);
  void set_last_name(int n, std::string_view text);
  // Takes what the code field would hold after a key press: at most four digits (blanks
  // around them ignored; an empty field is 0). Anything else is refused: false, and the
  // field keeps its value, so a fifth digit cannot be typed.
  bool set_code(int n, code which, std::string_view text);

  // The connection fields, as typed (at most 200 characters each).
  const std::string& server() const { return server_; }
  const std::string& user() const { return user_; }
  const std::string& password() const { return password_; }
  const std::string& server_folder() const { return server_folder_; }
  const std::string& share_folder() const { return share_folder_; }
  void set_server(std::string_view t) { server_ = cut(t, text_width); }
  void set_user(std::string_view t) { user_ = cut(t, text_width); }
  void set_password(std::string_view t) { password_ = cut(t, text_width); }
  void set_server_folder(std::string_view t) { server_folder_ = cut(t, text_width); }
  void set_share_folder(std::string_view t) { share_folder_ = cut(t, text_width); }
  // The password as the field shows it: one "*" a character.
  std::string password_shown() const { return std::string(password_.size(), '*'); }

  bool ftp_on() const { return ftp_on_; }
  bool share_on() const { return share_on_; }
  bool full_screen() const { return full_screen_; }
  // Ticking one service box unticks the other; unticking changes nothing else.
  void tick_ftp(bool on);
  void tick_share(bool on);
  void tick_full_screen(bool on) { full_screen_ = on; }

  // "Status połączenia": written by the connection test only.
  const std::string& status() const { return status_; }
  // Called at each change of the status while the test runs, so that the view can show it
  // before the test blocks on the server.
  void before_blocking(std::function<void(const std::string&)> f) {
    status_changed_ = std::move(f);
  }

  // "Test połączenia" (its click and its right-button click): tries the server, user and
  // password as typed, saved or not.
  void test_connection();
  // "Zapisz": keeps the fields in the run's variables, saves DOR.MEM and CON_PAR.MEM (the
  // password protected), tells the user and closes. When a file cannot be written the user is
  // told, neither file changes and the screen stays open.
  void save();
  // "Rezygnacja" and Escape: closes without saving.
  void cancel();
  bool closed() const { return closed_; }

 private:
  struct row {
    std::string first_name, last_name;
    double employee = 0;
    staff_code advisor;
  };
  static std::size_t index(int n);
  static std::string cut(std::string_view t, std::size_t width);
  void set_status(std::string text);
  void restore_loaded();

  runtime& rt_;
  std::array<row, rows> rows_{};
  std::string server_, user_, password_, server_folder_, share_folder_;
  bool ftp_on_ = false, share_on_ = false, full_screen_ = false;
  std::string status_;
  std::function<void(const std::string&)> status_changed_;
  // The advisor table and the connection settings as loaded, for a cancel after a failed save.
  variable_group loaded_advisors_, loaded_connection_;
  bool globals_changed_ = false;
  bool closed_ = false;
};

}  // namespace hlv
