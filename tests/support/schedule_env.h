// A planning module's working folder: the calendar, the employee and workstation tables and
// the contact tasks, opened under their aliases as the module opens them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "dialogs/schedule/calendar.h"
#include "dialogs/schedule/crm_old.h"
#include "dialogs/schedule/graf_dnia.h"
#include "dialogs/schedule/kal_mies.h"
#include "dialogs/schedule/shape_kal.h"
#include "family/contacts/crm_notes.h"
#include "family/tables/table_access.h"
#include "family/tables/table_registry.h"
#include "support/test_env.h"

namespace hlv::test {

struct schedule_env : test_env {
  explicit schedule_env(std::string module = "WKS")
      : test_env(datetime{date{2026, 12, 22}, 9, 30, 0}) {
    rt.vars().set("glob_sys", module);
    create_table_access_globals(rt);
    day = make("day", calendar_structure(), day_alias);
    prac = make("prac", prac_structure(), prac_alias);
    ms = make("ms", ms_structure(), ms_alias);
    crm = make("crm", crm_structure(), crm_alias);
    EXPECT_TRUE(prac->append({{"nr_prac", 101.0},
                              {"imie", std::string(" Marek ")},
                              {"nazwisko", std::string("Wiśniewski")},
                              {"stanowisko", std::string("mechanik ")}}));
    EXPECT_TRUE(ms->append(
        {{"kod", 7.0}, {"nazwa", std::string("Podnośnik 2")}, {"bar_id", std::string("MS0007")}}));
  }
  table* make(const char* name, const table_structure& s, const char* alias) {
    EXPECT_TRUE(create_table(rt, name, s));
    open_request r;
    r.alias = alias;
    table* t = rt.tables().open(name, r);
    EXPECT_NE(t, nullptr);
    return t;
  }
  // The day's kind and hours of a schedule's month record: "R 08:00-16:00"; "-" without one.
  std::string day_of(const date& d, const char* type = "F", staff_code owner = 0) {
    if (!find_month(*day, d.year(), static_cast<int>(d.month()), type, owner)) return "-";
    return day->text(day_field("d_", d.day())) + " " + day->text(day_field("od_", d.day())) + "-" +
           day->text(day_field("do_", d.day()));
  }
  table* day;
  table* prac;
  table* ms;
  table* crm;
};

class scripted_schedule : public schedule_screens {
 public:
  std::function<void(graf_dnia&)> on_graf;
  std::function<void(crm_old&)> on_crm;
  int graf_shown = 0, crm_shown = 0;
  long crm_record = -1;
  void open_graf_dnia(graf_dnia& f) override {
    ++graf_shown;
    if (on_graf) on_graf(f);
  }
  void open_crm_old(crm_old& f) override {
    ++crm_shown;
    crm_record = f.record();
    if (on_crm) on_crm(f);
  }
  void open_kal_mies(kal_mies&) override {}
};

}  // namespace hlv::test
