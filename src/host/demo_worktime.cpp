// The demo module's work-time and schedule tables, so that every screen has something to
// show: the presence register with yesterday's day and this morning's arrivals, the staff
// numbers of the demo users, three employees and a workstation, the company's month and
// contact tasks due this month.
#include <chrono>

#include "dialogs/schedule/calendar.h"
#include "dialogs/schedule/crm_old.h"
#include "dialogs/signin/user_table.h"
#include "dialogs/worktime/presence.h"
#include "family/tables/table_registry.h"
#include "family/text/dates.h"

namespace hlv {

namespace {

// Adds work-time and schedule rows to a demo folder whose user table is already filled. The
// numbers 101, 102 and 103 tie the parts together: they are written into the user records, name
// the employees in the schedule, and say whose calendar month and contact tasks are laid out.
// Dates are counted from the day of the run, while the times of day are fixed.
datetime at(date d, int h, int m, int s = 0) {
  return datetime{d, h, m, s};
}

bool staff_numbers(runtime& rt) {
  table* kody = open_kody(rt);
  if (!kody) return false;
  bool ok = true;
  // The first element spells out std::pair because the list's type is deduced from it. In the body
  // ok stands last, so a user that is not found makes the result false but the others still get
  // their numbers; replace takes no key and relies on find_user having run first.
  for (auto [kod, nr] : {std::pair{"ADAM", 101.0}, {"EWA", 102.0}, {"MAR", 103.0}})
    ok = find_user(*kody, kod) && kody->replace("nr_prac", nr) && ok;
  return ok;
}

bool presence(runtime& rt, date today) {
  if (!create_lob(rt)) return false;
  table* lob = open_lob(rt);
  if (!lob) return false;
  // Going through the day count keeps this right across month ends: from 1 May it gives 30 April.
  date yesterday = date::from_days(today.days() - std::chrono::days{1});
  struct reg {
    date d;
    int h, m, s;
    const char* user;
    const char* dir;
  };
  const reg regs[] = {
      {yesterday, 6, 55, 12, "ADAM", "I"}, {yesterday, 7, 2, 40, "EWA", "I"},
      {yesterday, 7, 29, 3, "MAR", "I"},   {yesterday, 11, 30, 0, "MAR", "O"},
      {yesterday, 12, 1, 15, "MAR", "I"},  {yesterday, 15, 0, 2, "EWA", "O"},
      {yesterday, 15, 31, 9, "MAR", "O"},  {yesterday, 16, 5, 44, "ADAM", "O"},
      {yesterday, 17, 0, 0, "ADAM", "I"},  {yesterday, 18, 10, 30, "ADAM", "O"},
      {today, 6, 58, 21, "ADAM", "I"},     {today, 7, 4, 5, "EWA", "I"},
  };
  for (const reg& r : regs)
    if (!lob->append({{"user", kody_key(r.user)},
                      {"time_rej", at(r.d, r.h, r.m, r.s)},
                      {"dir", std::string(r.dir)}}))
      return false;
  return true;
}

bool schedule(runtime& rt, date today) {
  if (!open_schedule_tables(rt)) return false;
  // The three pointers are used without a check, so this relies on open_schedule_tables having
  // opened all three aliases.
  table* prac = rt.tables().find(prac_alias);
  table* ms = rt.tables().find(ms_alias);
  table* crm = rt.tables().find(crm_alias);
  bool ok = prac->append({{"nr_prac", 101.0},
                          {"imie", std::string("Adam")},
                          {"nazwisko", std::string("Nowak")},
                          {"stanowisko", std::string("kierownik serwisu")}}) &&
            prac->append({{"nr_prac", 102.0},
                          {"imie", std::string("Ewa")},
                          {"nazwisko", std::string("Kowalska")},
                          {"stanowisko", std::string("doradca serwisowy")}}) &&
            prac->append({{"nr_prac", 103.0},
                          {"imie", std::string("Marek")},
                          {"nazwisko", std::string("Wiśniewski")},
                          {"stanowisko", std::string("mechanik")}}) &&
            ms->append({{"kod", 1.0},
                        {"nazwa", std::string("Podnośnik 1")},
                        {"bar_id", std::string("MS000001")}});
  int year = today.year(), month = static_cast<int>(today.month());
  // The company's month goes in under "F" with number 0, and Marek's own under "P" with his
  // number, 103.
  ok = ok && dod_kal_m(rt, year, month, "F", 0) && dod_kal_m(rt, year, month, "P", 103);
  struct task {
    unsigned day;
    double who;
    const char* status;
    const char* customer;
    const char* text;
  };
  unsigned d = today.day();
  // Two days ahead, but never past the month's end, so the date stays valid and due this month: in
  // a 30-day month the 28th gives 30, while the 29th stays 29.
  unsigned later = d + 2 <= static_cast<unsigned>(dni_mies(year, month)) ? d + 2 : d;
  const task tasks[] = {
      {d, 103, "NEW", "Jan Kowalski\nul. Polna 1, 00-001 Warszawa\ntel. 600 100 200",
       "Zadzwonić po przeglądzie: wymiana klocków hamulcowych przy następnej wizycie."},
      {d, 101, "AKT", "Firma Transbud sp. z o.o.\nul. Długa 7, Radom",
       "Oferta serwisu floty: 12 samochodów dostawczych."},
      {later, 103, "NEW", "Anna Zielińska\ntel. 501 222 333", "Potwierdzić termin jazdy testowej."},
      {d, 103, "OLD", "Piotr Lis", "Zadanie zamknięte wcześniej."},
  };
  // After a failed append ok stays false, and the remaining turns add nothing.
  for (const task& t : tasks)
    ok = ok && crm->append({{"time_rej", at(today, 8, 15)},
                            {"user_rej", std::string("ADAM")},
                            {"ktr_opis", std::string(t.customer)},
                            {"tresc", std::string(t.text)},
                            {"status", std::string(t.status)},
                            {"termin", date(year, static_cast<unsigned>(month), t.day)},
                            {"termin_g", std::string("10:00")},
                            {"pracownik", t.who},
                            {"system", std::string("WKS")}});
  return ok;
}

}  // namespace

// The day is read once and passed on, so a run across midnight cannot give the register and the
// schedule different days.
bool lay_out_worktime_demo(runtime& rt) {
  date today = rt.clock().today();
  return staff_numbers(rt) && presence(rt, today) && schedule(rt, today);
}

}  // namespace hlv
