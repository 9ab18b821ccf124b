// get_user: the sign-in dialog "Logowanie użytkownika systemu WKS". One attempt: it ends
// with the user signed in (the has_ variables, signed_user.h), or with nobody signed in.
// Only an empty login or password, an identifier that is not found and the repeat of a
// first password leave it open.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "family/core/runtime.h"

namespace hlv {

class get_user;
class tak_nie;
class short_info;
class hist_zam;

// Opens the sign-in's windows, each over the window in front; every call returns when its
// window has closed.
class signin_screens {
 public:
  virtual ~signin_screens() = default;
  virtual void open_get_user(get_user& dialog) = 0;
  virtual void open_tak_nie(tak_nie& dialog) = 0;
  virtual void open_short_info(short_info& box) = 0;
  virtual void open_hist_zam(hist_zam& list) = 0;
};

class get_user {
 public:
  // The controls that can have the focus, in their order.
  enum class control { login, password, repeat, confirm, cancel };

  explicit get_user(runtime& rt);

  std::string caption() const;
  // The fixed texts of the window, for the view.
  static std::string login_label();
  static std::string password_label();
  static std::string repeat_label();
  static std::string confirm_caption();
  static std::string cancel_caption();
  static constexpr std::size_t login_width = 4;

  // Nobody signed in; the remembered login of the day in the boxes; the user table open.
  // Closes the dialog when the table cannot be had.
  void open();

  const std::string& login() const { return login_; }
  const std::string& password() const { return password_; }
  const std::string& repeat() const { return repeat_; }
  // The login box upper-cases what is typed and takes 4 characters.
  void set_login(std::string_view typed);
  void set_password(std::string_view typed) { password_ = typed; }
  void set_repeat(std::string_view typed) { repeat_ = typed; }

  bool repeat_shown() const { return repeat_shown_; }
  const std::string& name_label() const { return name_; }
  control focus() const { return focus_; }

  // The login box lost the focus: the name of the user shows, a blocked user is refused.
  void leave_login();
  // "Zatwierdź...".
  void confirm();
  // Escape or "Rezygnacja".
  void cancel();
  // Backspace in an empty box: the focus goes to the next control.
  void backspace_in_empty(control box);

  bool closed() const { return closed_; }
  bool signed_in() const { return signed_in_; }

 private:
  void close_without_user();
  void succeed();
  bool write_password_hash();
  // Sets the variables of the settings file whose names begin with one of `prefixes`.
  void read_user_settings(const std::string& file,
                          std::initializer_list<std::string_view> prefixes);
  void message(std::string text, std::string title, int timeout_ms = 0);

  runtime& rt_;
  std::string login_, password_, repeat_;
  std::string remembered_login_, remembered_password_;
  std::string name_;
  bool repeat_shown_ = false;
  control focus_ = control::login;
  bool closed_ = false;
  bool signed_in_ = false;
};

// The family's get_user: shows the dialog and leaves the outcome in the has_ variables. The
// text argument has no effect, as in the family.
void sign_in(runtime& rt, signin_screens& screens, std::string_view unused = {});

}  // namespace hlv
