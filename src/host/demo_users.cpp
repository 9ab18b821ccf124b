// Lays out the user table of a demo module so that every path of the sign-in can be tried:
//
//   hlv_family_demo FOLDER [MODULE]
//
// ADAM (password ADAM1, kept in clear as an older installation left it), EWA (no password
// yet: the first sign-in asks for one twice), BOLO (blocked) and MAR (password MAREK,
// hashed; advisor 12); and the module's supplier table, one of its suppliers removed.
#include <filesystem>
#include <iostream>
#include <string>

#include "dialogs/contractors/supplier_table.h"
#include "dialogs/signin/password.h"
#include "dialogs/signin/user_table.h"
#include "family/core/clock.h"
#include "family/core/recording_port.h"
#include "family/core/runtime.h"
#include "family/tables/table_registry.h"

namespace hlv {
// Fills a folder with sample data: main makes and fills the user table, hands the same runtime to
// lay_out_worktime_demo, and finishes with the supplier table. The order matters, because the
// work-time part looks ADAM, EWA and MAR up among the users just added. A step runs only when the
// one before it succeeded, and nothing here takes back rows already written. The exit status is 0
// when everything was laid out, 1 after a failure and 2 when no folder is given.
bool lay_out_worktime_demo(runtime& rt);  // demo_worktime.cpp
}

namespace {

// Creates the table before opening it, then appends the list; false as soon as a step fails, with
// a message only when the creation does.
bool suppliers(hlv::runtime& rt, const std::string& module) {
  if (!hlv::create_dst(rt, module)) {
    std::cerr << "hlv_family_demo: the supplier table could not be made\n";
    return false;
  }
  hlv::table* t = rt.tables().open(hlv::dst_name, {});
  if (!t) return false;
  struct supplier {
    double kod;
    const char *nazwa, *n1, *n2, *kp, *miasto, *adres, *info, *nip, *tel, *fax, *stat;
  };
  // Kod 41 is the one row with a filled stat, which marks it as the removed supplier. The info of
  // kod 17 holds two lines and that of kod 25 is empty, so both cases can be seen.
  const supplier list[] = {
      {3, "AUTOPART", "Auto Part S.A.", "Hurtownia motoryzacyjna", "40-001", "Katowice",
       "ul. Mikołowska 12", "Dostawa w ciągu 24 godzin.", "634-001-12-23", "32 251 11 00",
       "32 251 11 01", ""},
      {17, "WIMAR", "Wimar Hurtownia Części", "Sp. z o.o.", "61-001", "Poznań", "ul. Głogowska 140",
       "Dostawy we wtorki i piątki.\nRabat 5% od 2000 zł.", "778-00-11-222", "61 866 20 20",
       "61 866 20 21", ""},
      {25, "INTERCARS", "Inter Części Łódź", "Oddział Widzew", "92-101", "Łódź",
       "ul. Rokicińska 88", "", "725-10-20-304", "42 673 00 00", "", ""},
      {41, "OPONY-KR", "Opony Kraków Bogdan Żak", "", "31-123", "Kraków", "ul. Długa 5",
       "Przechowalnia opon.", "676-23-45-678", "12 411 22 33", "12 411 22 34", "A"},
  };
  for (const supplier& s : list) {
    if (!t->append({{"kod", s.kod},
                    {"nazwa", std::string(s.nazwa)},
                    {"nazwa_1", std::string(s.n1)},
                    {"nazwa_2", std::string(s.n2)},
                    {"kod_poczt", std::string(s.kp)},
                    {"miasto", std::string(s.miasto)},
                    {"adres", std::string(s.adres)},
                    {"inf_dod", std::string(s.info)},
                    {"nip", std::string(s.nip)},
                    {"tel", std::string(s.tel)},
                    {"fax", std::string(s.fax)},
                    {"stat_acc", std::string(s.stat)}}))
      return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "hlv_family_demo FOLDER [MODULE]\n";
    return 2;
  }
  std::string module = argc > 2 ? argv[2] : "WKS";
  hlv::recording_port ui;
  hlv::system_clock clock;
  hlv::runtime rt(ui, clock, std::filesystem::absolute(argv[1]));
  // Set before the first table call: the create calls are given the module, the open calls only a
  // table name.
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
  // The chain stops at the first user that cannot be added. BLOKADA in the rights is what blocks
  // BOLO. When hash_password gives nothing, value_or stores an empty password, which leaves MAR in
  // the same state as EWA.
  bool ok = user("ADAM", "Adam", "Nowak", "ADAM1", "A,D,S", 0) &&
            user("EWA", "Ewa", "Kowalska", "", "S,R", 0) &&
            user("BOLO", "Bolesław", "Zięba", "BOLO", "BLOKADA", 0) &&
            user("MAR", "Marek", "Wiśniewski", hlv::hash_password("MAREK").value_or(""), "M", 12);
  if (ok && !hlv::lay_out_worktime_demo(rt)) {
    std::cerr << "hlv_family_demo: the work-time tables could not be made in " << argv[1] << "\n";
    return 1;
  }
  // With ok false the supplier table is not touched and the status is 1.
  return ok && suppliers(rt, module) ? 0 : 1;
}
