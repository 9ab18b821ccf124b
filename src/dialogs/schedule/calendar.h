// The calendar table day: one record per month, schedule type ("F" company, "P" employee,
// "M" workstation) and owner, with each day's kind ("R" working day, "W" day off, "S"
// holiday) and working hours; and the employee and workstation tables that name the owners.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "family/core/runtime.h"
#include "family/core/staff_code.h"
#include "family/tables/table.h"
#include "family/tables/table_structure.h"

namespace hlv {

inline constexpr const char* day_alias = "day";
inline constexpr const char* prac_alias = "PRAC";
inline constexpr const char* ms_alias = "MS";

// Order 1 ("klucz"): STR(rok,4)+STR(miesiac,2)+typ_graf+STR(kod,8).
table_structure calendar_structure();
// PRAC: order 1 STR(nr_prac,6); MS: order 1 STR(kod,8).
table_structure prac_structure();
table_structure ms_structure();
std::string calendar_key(int year, int month, std::string_view type, staff_code owner);
// The owner of the signed-in user's own schedule: the staff number has_prac, rounded to a
// whole number as the calendar's key and number fields show it. Nothing when the user has
// none (0) or it is a number no key can show (NaN, the infinities, one past 64 bits).
std::optional<staff_code> own_schedule_owner(const runtime& rt);

// What a planning module does before it shows a calendar: the calendar (day), the employees
// (PRAC), the workstations (MS) and the contact tasks (CRM) of its database open under their
// aliases, each created empty when the module has none yet. False when one cannot be had.
bool open_schedule_tables(runtime& rt);

// The calendar open under day; nothing when it is not.
table* calendar_table(runtime& rt);
// Moves the calendar to the month record; false (the table at its end) when there is none.
bool find_month(table& day, int year, int month, std::string_view type, staff_code owner);

// A month record's year, month, type and owner, the rest of it blank.
field_values month_head(int year, int month, std::string_view type, staff_code owner);
// Appends the month record of these values unless it is there; the calendar is then on it.
// Failed when the record cannot be written, or when another workstation keeps the calendar
// locked for longer than three seconds.
enum class month_made { there, appended, failed };
month_made add_month(table& day, int year, int month, std::string_view type, staff_code owner,
                     const field_values& values);

// The names of a day's three fields: d_07, od_07, do_07.
std::string day_field(const char* prefix, unsigned day);

// The month record of a schedule: true when it exists or has been created (a company month
// from the company's default week and holidays, any other as a copy of the company month,
// which is created first when missing); false, with a message, when the company month or the
// copy cannot be had. Without an open calendar nothing is done and the result is true.
bool dod_kal_m(runtime& rt, int year, int month, std::string_view type, staff_code owner);

}  // namespace hlv
