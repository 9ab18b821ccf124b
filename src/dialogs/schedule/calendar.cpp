/*
 * Defines the schedule's tables and makes month records in the calendar. One record holds a whole
 * month, with a kind, a start and an end for each day, and is found by year, month, type and
 * owner. dod_kal_m makes a month that is missing: type F of owner 0 is computed from fixed
 * holidays and weekdays, and any other month is a copy of that one under its own type and owner.
 * Writing goes through add_month, which searches again under the table lock before it appends.
 */
#include "dialogs/schedule/calendar.h"

#include <chrono>

#include "dialogs/schedule/crm_old.h"
#include "family/contacts/crm_notes.h"
#include "family/core/helpers.h"
#include "family/core/number_text.h"
#include "family/tables/module_table.h"
#include "family/tables/table_registry.h"
#include "family/text/dates.h"

namespace hlv {

// The day always takes two digits, so "od_" and 3 give "od_03". The structure and the computed
// month both take their names from here, which keeps them in step.
std::string day_field(const char* prefix, unsigned day) {
  return prefix + strzero(day, 2);
}

table_structure calendar_structure() {
  std::string fields = "rok N(4), miesiac N(2), typ_graf C(1), kod N(8)";
  for (unsigned d = 1; d <= 31; ++d) fields += ", " + day_field("d_", d) + " C(1)";
  for (unsigned d = 1; d <= 31; ++d) fields += ", " + day_field("od_", d) + " C(5)";
  for (unsigned d = 1; d <= 31; ++d) fields += ", " + day_field("do_", d) + " C(5)";
  return module_structure(fields, {{"klucz", "STR(rok,4)+STR(miesiac,2)+typ_graf+STR(kod,8)"}});
}

table_structure prac_structure() {
  return module_structure("nr_prac N(6), imie C(25), nazwisko C(30), stanowisko C(30)",
                          {{"nr_prac", "STR(nr_prac,6)"}});
}

table_structure ms_structure() {
  return module_structure("kod N(8), nazwa C(40), bar_id C(20)", {{"kod", "STR(kod,8)"}});
}

// Must give the same 15 characters as the index expression in calendar_structure: 4 for the year,
// 2 for the month, 1 for the type and 8 for the owner. May 2024 of type F and owner 0 is "2024", "
// 5", "F" and a 0 right-aligned in 8. An empty type becomes a blank so that the owner keeps its
// place.
std::string calendar_key(int year, int month, std::string_view type, staff_code owner) {
  std::string t(type.substr(0, 1));
  if (t.empty()) t = " ";
  return str(year, 4) + str(month, 2) + t + str(owner.value(), 8);
}

std::optional<staff_code> own_schedule_owner(const runtime& rt) {
  double number = rt.vars().number("has_prac");
  if (number == 0) return std::nullopt;
  return staff_code::of(round_half_away(number, 0));
}

bool open_schedule_tables(runtime& rt) {
  struct one {
    const char* name;
    const char* alias;
    table_structure s;
  };
  const one tables[] = {{"kalendarz", day_alias, calendar_structure()},
                        {"prac", prac_alias, prac_structure()},
                        {"ms", ms_alias, ms_structure()},
                        {"crm", crm_alias, crm_structure()}};
  bool ok = true;
  // ok is tested last, so a table that fails does not keep the later ones from being created and
  // opened; one failure still makes the result false.
  for (const one& t : tables)
    ok = create_module_table(rt, t.name, t.s) && open_module_table(rt, t.name, t.alias, t.s) && ok;
  return ok;
}

table* calendar_table(runtime& rt) {
  return rt.tables().find(day_alias);
}

// Leaves order 1 set and, when it succeeds, the table standing on the month. The key is compared
// after the seek, so that only a record with the whole key counts as found.
bool find_month(table& day, int year, int month, std::string_view type, staff_code owner) {
  day.set_order(1);
  std::string key = calendar_key(year, month, type, owner);
  return day.seek(key) && day.key() == key;
}

namespace {

// The company's default month: the fixed holidays and Sundays off as holidays, Saturdays
// short days off, every other day a working day from eight to four.
void company_days(int year, int month, field_values& out) {
  static const std::pair<unsigned, unsigned> holidays[] = {{1, 1},  {5, 1},   {5, 3},
                                                           {11, 1}, {12, 25}, {12, 26}};
  // Days past the month's end get no values here: in a month of 30 days d_31, od_31 and do_31 are
  // left out.
  int days = dni_mies(year, month);
  for (int d = 1; d <= days; ++d) {
    date day(year, static_cast<unsigned>(month), static_cast<unsigned>(d));
    std::chrono::weekday wd{day.days()};
    bool holiday = false;
    for (auto [m, dd] : holidays)
      holiday |= m == static_cast<unsigned>(month) && dd == static_cast<unsigned>(d);
    const char *kind = "R", *from = "08:00", *to = "16:00";
    // Holidays are tested before Saturdays, so 3 May 2025, a Saturday, gets S with 00:00 twice and
    // not W from 10:00 to 14:00.
    if (holiday || wd == std::chrono::Sunday) {
      kind = "S", from = "00:00", to = "00:00";
    } else if (wd == std::chrono::Saturday) {
      kind = "W", from = "10:00", to = "14:00";
    }
    unsigned u = static_cast<unsigned>(d);
    out.emplace_back(day_field("d_", u), std::string(kind));
    out.emplace_back(day_field("od_", u), std::string(from));
    out.emplace_back(day_field("do_", u), std::string(to));
  }
}

}  // namespace

field_values month_head(int year, int month, std::string_view type, staff_code owner) {
  return {{"rok", static_cast<double>(year)},
          {"miesiac", static_cast<double>(month)},
          {"typ_graf", std::string(type)},
          {"kod", owner.value()}};
}

namespace {

// Puts the caller's selected table and the calendar's order back.
class keep_selection {
 public:
  // Must be made before the first find_month, which changes the order. The record position is not
  // among the things kept.
  keep_selection(runtime& rt, table& t)
      : rt_(rt), t_(t), area_(rt.tables().current_area()), order_(t.order()) {}
  ~keep_selection() {
    t_.set_order(order_);
    rt_.tables().select(area_);
  }
  // A copy would put the order and the area back a second time, at its own end.
  keep_selection(const keep_selection&) = delete;
  keep_selection& operator=(const keep_selection&) = delete;

 private:
  runtime& rt_;
  table& t_;
  int area_, order_;
};

}  // namespace

// Tells apart a month that was there already, one appended now and a failure. The first search
// spares an existing month the lock.
month_made add_month(table& day, int year, int month, std::string_view type, staff_code owner,
                     const field_values& values) {
  if (find_month(day, year, month, type, owner)) return month_made::there;
  // Looked for again and appended under the calendar's table lock, so that two workstations
  // making the same month at once make one record.
  if (!lock_within(day, lock_scope::whole_table)) return month_made::failed;
  // Stays so when another workstation made the month between the first search and the lock.
  month_made made = month_made::there;
  if (!find_month(day, year, month, type, owner)) {
    // The whole month in one append: a failed write leaves no half-filled month.
    made = day.append(values) ? month_made::appended : month_made::failed;
  }
  // Reached after a failed append as well, so the lock is given back in each case.
  day.unlock();
  // Moves the table to the month whichever workstation made it, so there and appended leave the
  // same record current.
  if (made != month_made::failed) find_month(day, year, month, type, owner);
  return made;
}

bool dod_kal_m(runtime& rt, int year, int month, std::string_view type, staff_code owner) {
  table* day = calendar_table(rt);
  // Without an open calendar there is nothing to make, and that counts as success.
  if (!day) return true;
  // A month the calendar does not have would make a record no screen can show.
  if (month < 1 || month > 12 || year < 1 || year > 9999) return false;
  keep_selection keep(rt, *day);
  // Cut to one character like typ_graf and the key, so that the type is stored just as it is
  // sought.
  std::string t = type.empty() ? std::string(" ") : std::string(type.substr(0, 1));
  auto company = [&] {
    if (find_month(*day, year, month, "F", 0)) return true;
    field_values rec = month_head(year, month, "F", 0);
    company_days(year, month, rec);
    return add_month(*day, year, month, "F", 0, rec) != month_made::failed;
  };
  auto refused = [&] {
    tell_failure(rt.ui(),
                 "Kalendarz jest zajęty przez inne stanowisko albo niedostępny: "
                 "miesiąc " +
                     strzero(year, 4) + "." + strzero(month, 2) + " nie został założony.");
    return false;
  };
  // The owner passed in plays no part for type F, as the company's month is kept under owner 0.
  if (t == "F") return company() || refused();
  if (find_month(*day, year, month, t, owner)) return true;
  // The second search makes the company's month the current record, whose values are copied next.
  if (!company() || !find_month(*day, year, month, "F", 0)) return refused();
  field_values copy;
  const table_structure& s = day->structure();
  const record& values = day->values();
  for (std::size_t i = 0; i < s.fields.size(); ++i) copy.emplace_back(s.fields[i].name, values[i]);
  // Year and month stay as copied, since the source is the company's record of the same month; the
  // days stay too, so the new month starts out equal to the company's.
  for (auto& [name, v] : copy) {
    if (name == "typ_graf") v = t;
    if (name == "kod") v = owner.value();
  }
  return add_month(*day, year, month, t, owner, copy) != month_made::failed || refused();
}

}  // namespace hlv
