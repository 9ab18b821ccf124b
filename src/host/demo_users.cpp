// Lays out the user table of a demo module so that every path of the sign-in can be tried:
//
//   hlv_family_demo FOLDER [MODULE]
//
// ADAM (password ADAM1, kept in clear as an older installation left it), EWA (no password
// yet: the first sign-in asks for one twice), BOLO (blocked) and MAR (password MAREK,
// hashed; advisor 12).
#include <filesystem>
#include <iostream>
#include <string>

#include "dialogs/signin/password.h"
#include "dialogs/signin/user_table.h"
#include "family/core/clock.h"
#include "family/core/recording_port.h"
#include "family/core/runtime.h"
#include "family/tables/table_registry.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "hlv_family_demo FOLDER [MODULE]\n";
    return 2;
  }
  std::string module = argc > 2 ? argv[2] : "WKS";
  hlv::recording_port ui;
  hlv::system_clock clock;
  hlv::runtime rt(ui, clock, std::filesystem::absolute(argv[1]));
  rt.vars().set("glob_sys", module);
  if (!hlv::create_kody(rt, module)) {
    std::cerr << "hlv_family_demo: the user table could not be made in " << argv[1] << "\n";
    return 1;
  }
  hlv::table* t = rt.tables().open(hlv::kody_name, {});
  if (!t) return 1;
  // Windows-1250 text: this file is built as the Qt-free code is.
  auto user = [&](const char* kod, const char* imie, const char* nazwisko, std::string pasword,
                  const char* rights, double advisor) {
    return t->append({{"kod", std::string(kod)},
                      {"imie", std::string(imie)},
                      {"nazwisko", std::string(nazwisko)},
                      {"pasword", pasword},
                      {"acc_mod", std::string(rights)},
                      {"nr_dor", advisor},
                      {"kasa", 1.0},
                      {"lang", std::string("PL")},
                      {"info", std::string("Użytkownik pokazowy")}});
  };
  bool ok = user("ADAM", "Adam", "Nowak", "ADAM1", "A,D,S", 0) &&
            user("EWA", "Ewa", "Kowalska", "", "S,R", 0) &&
            user("BOLO", "Bolesław", "Zięba", "BOLO", "BLOKADA", 0) &&
            user("MAR", "Marek", "Wiśniewski", hlv::hash_password("MAREK").value_or(""), "M", 12);
  return ok ? 0 : 1;
}
