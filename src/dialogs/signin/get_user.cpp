/*
 * Runs one sign-in attempt against the user table and leaves either a signed-in user or nobody.
 * Opening clears the previous user, fills the boxes from the remembered sign-in and opens the
 * table; confirm then looks the user up, checks for a block and handles the password by the form
 * in which it is stored. A successful check leads to succeed, which sets up the user's variables
 * and settings. The methods share the table's current record: find_user places it, and the later
 * reads and writes depend on it staying there.
 */
#include "dialogs/signin/get_user.h"

#include <chrono>
#include <thread>

#include "dialogs/signin/password.h"
#include "dialogs/signin/remembered_signin.h"
#include "dialogs/signin/signed_user.h"
#include "dialogs/signin/user_table.h"
#include "family/core/helpers.h"
#include "family/files/mem_file.h"
#include "family/program/installation.h"
#include "family/text/letter_case.h"

namespace hlv {

namespace fs = std::filesystem;

namespace {

constexpr const char* table_title = "Nie udało się dostać do pliku haseł";

// The record of the user held against the other workstations while a first password is
// chosen: two of them giving the same user a password at once must not both win.
class record_hold {
 public:
  // Up to 60 tries with 50 ms between them wait about three seconds. A record locked already
  // counts as held, and the destructor then releases it too.
  explicit record_hold(table& t) : t_(t) {
    for (int i = 0; i < 60 && !t_.record_locked(); ++i) {
      if (t_.lock_record()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    held_ = t_.record_locked();
    // The number is kept so that the release names this record even if the table has moved since.
    rec_ = t_.recno();
  }
  ~record_hold() {
    if (held_) t_.unlock_record(rec_);
  }
  // A copy would unlock the same record a second time.
  record_hold(const record_hold&) = delete;
  record_hold& operator=(const record_hold&) = delete;
  bool held() const { return held_; }

 private:
  table& t_;
  bool held_ = false;
  long rec_ = 0;
};

std::string user_name(const table& t) {
  return std::string(trim(t.text("imie"))) + " " + std::string(trim(t.text("nazwisko")));
}

}  // namespace

get_user::get_user(runtime& rt) : rt_(rt) {}

std::string get_user::caption() const {
  return "Logowanie użytkownika systemu " + module_code(rt_);
}
std::string get_user::login_label() {
  return "Login";
}
std::string get_user::password_label() {
  return "Hasło";
}
std::string get_user::repeat_label() {
  return "Powtórz hasło";
}
std::string get_user::confirm_caption() {
  return "Zatwierdź...";
}
std::string get_user::cancel_caption() {
  return "Rezygnacja";
}

void get_user::message(std::string text, std::string title, int timeout_ms) {
  rt_.ui().show_message({std::move(text), std::move(title), buttons::ok, icon::none, timeout_ms});
}

void get_user::set_login(std::string_view typed) {
  // The cut comes before the upper-casing: "abcdef" becomes "ABCD".
  login_ = upper_1250(typed.substr(0, login_width));
}

void get_user::open() {
  // Signing out first means that an exit from here on leaves nobody signed in unless succeed is
  // reached.
  sign_out(rt_);
  repeat_shown_ = false;
  if (auto r = read_remembered_signin(rt_)) {
    remembered_login_ = r->login;
    remembered_password_ = r->password;
    set_login(r->login);
    password_ = repeat_ = r->password;
  }
  name_ = "..................";
  focus_ = control::login;
  if (!open_kody(rt_)) {
    message("Nie udało się otworzyć pliku haseł w lokalizacji: " + rt_.current_folder().string(),
            "Spróbuj ponownie...", 4000);
    close_without_user();
  }
}

void get_user::leave_login() {
  // The login box can also lose the focus after the dialog has closed; nothing may be looked up or
  // shown then.
  if (closed_) return;
  table* t = kody_table(rt_);
  if (!t) {
    message("Spróbuj ponownie...", table_title);
    close_without_user();
    return;
  }
  // An unknown login only changes the label here; the boxes are cleared when confirm meets it.
  if (!find_user(*t, login_)) {
    name_ = "nieznany użytkownik...";
    return;
  }
  name_ = user_name(*t);
  if (blocked(*t)) {
    message("Twój identyfikator został zablokowany przez administratora...", "Nic z tego...", 4000);
    close_without_user();
  }
}

void get_user::confirm() {
  if (closed_) return;
  if (trim(login_).empty() || trim(password_).empty()) {
    message("Musisz podać identyfikator i hasło... (jeśli nie znasz, wciśnij ESC)", "Nic z tego");
    focus_ = control::login;
    return;
  }
  table* t = kody_table(rt_);
  if (!t) {
    message("Spróbuj ponownie za chwilę...", table_title);
    close_without_user();
    return;
  }
  // The lookup and the block check are repeated because the login may have changed since
  // leave_login, or that event may not have come. They also put the table on the user's record for
  // what follows.
  if (!find_user(*t, login_)) {
    name_ = "nieznany użytkownik...";
    sign_out(rt_);
    login_.clear();
    password_.clear();
    repeat_.clear();
    focus_ = control::login;
    return;
  }
  name_ = user_name(*t);
  if (blocked(*t)) {
    message("Twój identyfikator został zablokowany przez administratora...", "Nic z tego...", 4000);
    close_without_user();
    return;
  }

  lock_patience patience(rt_);
  std::string stored(trim(t->text("pasword")));
  if (password_form(stored) == stored_password::none) {
    // With no password stored, the first confirm normally finds the repeat different, shows its
    // box and returns; the next confirm compares the two again, ignoring outer blanks.
    if (trim(repeat_) != trim(password_)) {
      repeat_shown_ = true;
      repeat_.clear();
      focus_ = control::repeat;
      return;
    }
    record_hold hold(*t);
    // Another workstation may have given this user a password meanwhile: then that one holds.
    stored = std::string(trim(t->text("pasword")));
    // If a password has appeared in the meantime, control leaves this block, the hold is released
    // and the switch below checks what was typed against the new one. Otherwise the hold lasts
    // through succeed, until the return.
    if (password_form(stored) == stored_password::none) {
      if (!hold.held() || !write_password_hash()) {
        close_without_user();
        return;
      }
      succeed();
      return;
    }
  }

  switch (password_form(stored)) {
    case stored_password::damaged:
      message("Zapisane hasło użytkownika " + std::string(trim(login_)) +
                  " jest nieczytelne, więc nie mogę go sprawdzić. Poproś administratora o "
                  "usunięcie hasła w rejestrze użytkowników - przy następnym logowaniu podasz "
                  "nowe.",
              "Nic z tego...");
      close_without_user();
      return;
    case stored_password::clear:
    case stored_password::hashed:
      if (decr_pas(password_, stored)) {
        // A password in clear from an older installation is kept hashed from now on; should
        // that write fail, the clear one still serves next time.
        if (password_form(stored) == stored_password::clear) write_password_hash();
        succeed();
        return;
      }
      break;
    case stored_password::none:
      break;
  }
  message("Wiesz co... włamywaczu? ...spadaj! :)", "Błędne hasło...");
  // A wrong password ends the dialog and drops the remembered sign-in, so the next dialog does not
  // fill it in again. The other refusals leave it in place.
  sign_out(rt_);
  forget_remembered_signin(rt_);
  closed_ = true;
}

// Writes to the record the table is on, so find_user must have placed it first. False means that
// no hash could be made, which is reported here, or that the write failed, which is left to the
// caller.
bool get_user::write_password_hash() {
  table* t = kody_table(rt_);
  auto hash = hash_password(password_);
  if (!hash) {
    tell_failure(rt_.ui(), "Nie udało się zapisać hasła (brak pamięci).");
    return false;
  }
  return t && t->replace("pasword", *hash);
}

void get_user::read_user_settings(const std::string& file,
                                  std::initializer_list<std::string_view> prefixes) {
  if (!mem_exists(rt_, file)) return;
  std::vector<named_value> vars;
  read_mem(rt_, file, vars);
  // The user's own folder holds the file: it sets the settings it is for and nothing else,
  // neither the signed-in user's rights nor any other variable of the program.
  for (auto& [name, v] : vars) {
    // The prefix is compared with the normalised name, so the prefixes must be given in that form;
    // the variable is set under the name as read.
    std::string n = variables::normalize(name);
    for (std::string_view prefix : prefixes)
      if (n.starts_with(prefix)) {
        rt_.vars().set(name, std::move(v));
        // The value has been moved out, so a second matching prefix must not set it again.
        break;
      }
  }
}

void get_user::succeed() {
  table* t = kody_table(rt_);
  t->replace("log_in", rt_.clock().now());
  name_ = user_name(*t);
  // This must come before has_folder is read below, since it sets the has_ variables from the
  // user's record.
  sign_in_from(rt_, *t);

  std::string folder = rt_.vars().text("has_folder");
  if (folder != base_folder("")) {
    fs::path base = rt_.resolve(folder);
    std::error_code ec;
    // The error_code form does not throw; a folder that cannot be examined is treated like a
    // missing one, and the sign-in still goes on.
    if (!fs::is_directory(base, ec)) {
      tell_failure(rt_.ui(), "Folder bazowy użytkownika nie istnieje: " + folder +
                                 "\nUstawienia z FISK.MEM i LOGO.MEM nie zostały wczytane.");
    } else {
      // The fiscal printer's settings; the devices of the ports are the installation's.
      read_user_settings((base / "FISK.MEM").string(), {"fisk_"});
      read_user_settings((base / "LOGO.MEM").string(), {"mb_logo"});
    }
  }
  rt_.vars().set("lp_fisk", 0.0);
  std::string line1 = company_lines(rt_)[0];
  // Set after LOGO.MEM has been read, so the company's first line replaces mb_logo1 and mb_logo3
  // from that file, while its other mb_logo values stay.
  rt_.vars().set("mb_logo1", line1);
  rt_.vars().set("mb_logo3", line1);

  std::string login(trim(login_)), password(trim(password_));
  // The remembered sign-in is rewritten only when the login or password differs from it or one of
  // them was empty.
  if (login != remembered_login_ || password != remembered_password_ || remembered_login_.empty() ||
      remembered_password_.empty())
    write_remembered_signin(rt_, {login, password});
  signed_in_ = true;
  closed_ = true;
}

void get_user::cancel() {
  if (closed_) return;
  close_without_user();
}

void get_user::close_without_user() {
  sign_out(rt_);
  closed_ = true;
}

void get_user::backspace_in_empty(control box) {
  switch (box) {
    case control::login:
      focus_ = control::password;
      break;
    case control::password:
      // The repeat box is passed over while hidden, so the focus never lands on a control the user
      // cannot see.
      focus_ = repeat_shown_ ? control::repeat : control::confirm;
      break;
    case control::repeat:
      focus_ = control::confirm;
      break;
    case control::confirm:
      focus_ = control::cancel;
      break;
    case control::cancel:
      focus_ = control::login;
      break;
  }
}

void sign_in(runtime& rt, signin_screens& screens, std::string_view) {
  get_user dialog(rt);
  dialog.open();
  // A dialog that opening has already closed is not shown. The check after it also covers a window
  // that returned with the dialog still undecided.
  if (!dialog.closed()) screens.open_get_user(dialog);
  if (!dialog.signed_in()) sign_out(rt);
}

}  // namespace hlv
