// A workshop module with its user table and presence register, the sign-in scripted as the
// employee at the terminal would answer it.
#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <ostream>
#include <string>

#include "dialogs/signin/get_user.h"
#include "dialogs/signin/signed_user.h"
#include "dialogs/worktime/presence.h"
#include "dialogs/worktime/rjc_obj.h"
#include "support/signin_env.h"

namespace hlv {
inline void PrintTo(const day_row& r, std::ostream* os) {
  *os << "{" << r.name << " | " << r.in << " | " << r.out << "}";
}
}  // namespace hlv

namespace hlv::test {

inline auto day_row_is(std::string name, std::string in, std::string out) {
  return ::testing::Eq(day_row{std::move(name), std::move(in), std::move(out)});
}

struct worktime_env : signin_env {
  worktime_env() {
    add({{"ADAM", "Adam", "Nowak", "a1", "S"},
         {"EWA", "  Ewa ", "Kowalska  ", "e1", "S"},
         {"OLA", "Ola", "Zając", "o1", "S"},
         {"SZEF", "Anna", "Nadzorcza", "s1", "S,A"}});
    create_signed_user(rt);
    EXPECT_TRUE(create_lob(rt));
    EXPECT_NE(open_lob(rt), nullptr);
    EXPECT_NE(open_kody(rt), nullptr);
  }
  void at(int hour, int minute, int second, date day = date{2026, 12, 22}) {
    clk.set(datetime{day, hour, minute, second});
  }
  registration_outcome reg(const char* user, const char* dir) {
    rt.vars().set("has_user", std::string(user));
    return rej_ob(rt, dir, 100);
  }
};

// The sign-in answered with a login and password, or cancelled when the login is empty.
class scripted_signin : public signin_screens {
 public:
  std::string login, password;
  int shown = 0;
  std::function<void()> while_open;  // what happens while the dialog is up
  void open_get_user(get_user& d) override {
    ++shown;
    if (while_open) while_open();
    if (login.empty()) {
      d.cancel();
      return;
    }
    d.set_login(login);
    d.set_password(password);
    d.confirm();
  }
  void open_tak_nie(tak_nie&) override {}
  void open_short_info(short_info&) override {}
  void open_hist_zam(hist_zam&) override {}
};

class scripted_worktime : public worktime_screens {
 public:
  std::function<void(rjc_obj&)> on_screen;
  std::function<void(admin_opc&)> on_admin;
  void open_rjc_obj(rjc_obj& s) override {
    if (on_screen) on_screen(s);
  }
  void open_admin_opc(admin_opc& b) override {
    if (on_admin) on_admin(b);
  }
};

}  // namespace hlv::test
