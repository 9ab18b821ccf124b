/*
 * Moves the connection settings between the con_ variables, their file and the structure the rest
 * of the program uses. create_connection() gives the variables their defaults, and
 * load_connection() then puts stored values over them, so it should run second. Passwords change
 * form only at the file: they are opened after loading and protected in a separate list while
 * saving. The small readers at the end turn single variables into checked numbers or flags, with a
 * default where a number is out of range.
 */
#include "workshop/connection.h"

#include "family/files/mem_file.h"
#include "family/files/secret.h"

namespace hlv {

namespace {
constexpr const char* password_names[] = {"con_pwd", "con_pwd_z"};
}

void create_connection(runtime& rt) {
  auto& v = rt.vars();
  for (const char* n : {"con_name", "con_uid", "con_pwd", "con_fol", "con_pth"})
    v.set(n, std::string());
  v.set("con_on", 0.0);
  v.set("con_lok", 0.0);
  v.set("con_full", std::string("N"));
  v.set("con_odz", std::string("0"));
  v.set("con_int", 24.0);
  v.set("con_int_z", 24.0);
  v.set("con_typ", std::string("S"));
  v.set("con_nad", static_cast<double>(outbox_interval_default_s));
  v.set("con_pdf", 0.0);
  v.set("con_blk", static_cast<double>(exchange_lock_stale_default_s));
  for (const char* n : {"con_skl", "con_wks", "con_tak", "con_tak_z"}) v.set(n, 0.0);
  for (const char* n : {"con_name_z", "con_uid_z", "con_pwd_z"}) v.set(n, std::string());
}

void load_connection(runtime& rt) {
  if (!mem_exists(rt, "CON_PAR") || restore_mem(rt, "CON_PAR") != mem_load::loaded) return;
  std::string error;
  // Each password is opened on its own, so one that fails is emptied without losing the other. If
  // both fail, the user sees one message with the second error.
  for (const char* n : password_names) {
    if (auto clear = unprotect_value(rt, rt.vars().text(n))) {
      rt.vars().set(n, *clear);
    } else {
      rt.vars().set(n, std::string());
      error = clear.error().message;
    }
  }
  if (!error.empty())
    tell_failure(rt.ui(),
                 "Nie mogę odczytać zapisanego hasła połączenia (" + error +
                     ").\nWpisz je ponownie w opcjach programu.",
                 icon::exclamation, 0);
}

// Works on copies of the values: protecting a password changes the list to be written, and the
// variables keep the clear text the run needs.
bool save_connection(runtime& rt) {
  std::vector<named_value> vars;
  for (const auto& name : rt.vars().names_with_prefix("con_")) {
    value v = rt.vars().get(name);
    // An empty password needs no key, so settings without one save even when the family
    // folder that holds the key cannot be used.
    if ((name == password_names[0] || name == password_names[1]) && !as_text(v).empty()) {
      auto stored = protect_value(rt, as_text(v));
      if (!stored) {
        tell_failure(rt.ui(),
                     "Nie mogę zabezpieczyć hasła połączenia (" + stored.error().message +
                         ").\nUstawienia połączenia nie zostały zapisane.",
                     icon::exclamation, 0);
        // Leaves before anything is written, so a password that cannot be protected costs the save
        // of all the settings and CON_PAR is not touched.
        return false;
      }
      v = *stored;
    }
    vars.emplace_back(name, std::move(v));
  }
  return save_mem_values(rt, "CON_PAR", vars);
}

connection_settings connection(const runtime& rt) {
  const auto& v = rt.vars();
  connection_settings c;
  c.server = v.text("con_name");
  c.user = v.text("con_uid");
  c.password = v.text("con_pwd");
  c.server_folder = v.text("con_fol");
  c.share_folder = v.text("con_pth");
  // Exactly 1 means on; any other number reads as off, and set_connection() writes back only 1 or
  // 0.
  c.ftp_on = v.number("con_on") == 1;
  c.share_on = v.number("con_lok") == 1;
  c.full_mark = v.text("con_full");
  return c;
}

void set_connection(runtime& rt, const connection_settings& c) {
  auto& v = rt.vars();
  v.set("con_name", c.server);
  v.set("con_uid", c.user);
  v.set("con_pwd", c.password);
  v.set("con_fol", c.server_folder);
  v.set("con_pth", c.share_folder);
  v.set("con_on", c.ftp_on ? 1.0 : 0.0);
  v.set("con_lok", c.share_on ? 1.0 : 0.0);
  v.set("con_full", c.full_mark);
}

int outbox_interval_seconds(const runtime& rt) {
  double v = rt.vars().number("con_nad");
  return v >= 1 ? static_cast<int>(v) : outbox_interval_default_s;
}

int exchange_lock_stale_seconds(const runtime& rt) {
  double v = rt.vars().number("con_blk");
  // The bounds also keep the cast within the range of int. 120.7 gives 120, while 0.5, 1000000 and
  // nan, which fails both comparisons, give the default of 90.
  return v >= 1 && v < 1e6 ? static_cast<int>(v) : exchange_lock_stale_default_s;
}

bool send_report_pdf(const runtime& rt) {
  return rt.vars().number("con_pdf") == 1;
}

bool full_screen(const runtime& rt) {
  // Compares with a capital T exactly; an empty or any other text means not maximised.
  return rt.vars().text("con_full") == "T";
}

variable_group connection_snapshot(const runtime& rt) {
  return rt.vars().group("con_");
}

void restore_connection(runtime& rt, const variable_group& values) {
  rt.vars().restore_group("con_", values);
}

}  // namespace hlv
