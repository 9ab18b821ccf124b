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
  for (const char* n : {"con_skl", "con_wks", "con_tak", "con_tak_z"}) v.set(n, 0.0);
  for (const char* n : {"con_name_z", "con_uid_z", "con_pwd_z"}) v.set(n, std::string());
}

void load_connection(runtime& rt) {
  if (!mem_exists(rt, "CON_PAR") || restore_mem(rt, "CON_PAR") != mem_load::loaded) return;
  std::string error;
  for (const char* n : password_names) {
    if (auto clear = unprotect_value(rt, rt.vars().text(n), &error)) {
      rt.vars().set(n, *clear);
    } else {
      rt.vars().set(n, std::string());
    }
  }
  if (!error.empty())
    tell_failure(rt.ui(),
                 "Nie mogę odczytać zapisanego hasła połączenia (" + error +
                     ").\nWpisz je ponownie w opcjach programu.",
                 icon::exclamation, 0);
}

bool save_connection(runtime& rt) {
  std::vector<named_value> vars;
  for (const auto& name : rt.vars().names_with_prefix("con_")) {
    value v = rt.vars().get(name);
    if (name == password_names[0] || name == password_names[1]) {
      std::string error;
      auto stored = protect_value(rt, as_text(v), &error);
      if (!stored) {
        tell_failure(rt.ui(),
                     "Nie mogę zabezpieczyć hasła połączenia (" + error +
                         ").\nUstawienia połączenia nie zostały zapisane.",
                     icon::exclamation, 0);
        return false;
      }
      v = *stored;
    }
    vars.emplace_back(name, std::move(v));
  }
  return save_mem_values(rt, "CON_PAR", vars);
}

bool full_screen(const runtime& rt) {
  return rt.vars().text("con_full") == "T";
}

}  // namespace hlv
