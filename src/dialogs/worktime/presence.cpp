/*
 * Keeps the presence register: ref_ob reads one day of it into a list, and rej_ob appends a
 * registration after checking it against the employee's previous one that day. Both open the table
 * through open_lob, set the order their seek depends on, and walk forward while the key keeps its
 * prefix. Small guard objects put back the order and release the lock on every return path. ref_ob
 * also publishes its list in the runtime's variables.
 */
#include "dialogs/worktime/presence.h"

#include "dialogs/signin/user_table.h"
#include "family/core/helpers.h"
#include "family/tables/module_table.h"
#include "family/tables/table_registry.h"

namespace hlv {

const char* const out_before_in = "Żeby WYJŚĆ należy najpierw WEJŚĆ";
const char* const in_after_in = "Żeby WEJŚĆ należy najpierw WYJŚĆ";
const char* const within_a_minute =
    "Pomiędzy zapisami tego samego użytkownika musi upłynąć co najmniej jedna minuta";

// The sequence of the two indexes fixes their order numbers: ref_ob seeks a bare date in order 1,
// rej_ob identifier plus date in order 2, so swapping them breaks both.
table_structure lob_structure() {
  return module_structure("user C(4), time_rej T, dir C(1)",
                          {{"czas", "TTOC(time_rej)"}, {"user", "user+TTOC(time_rej)"}});
}

bool create_lob(runtime& rt) {
  return create_module_table(rt, lob_name, lob_structure());
}

table* open_lob(runtime& rt) {
  return open_module_table(rt, lob_name, lob_alias, lob_structure());
}

namespace {

// Puts the table's order back when the routine that set its own returns.
class keep_order {
 public:
  keep_order(table& t, int order) : t_(t), before_(t.order()) { t_.set_order(order); }
  ~keep_order() { t_.set_order(before_); }
  keep_order(const keep_order&) = delete;
  keep_order& operator=(const keep_order&) = delete;

 private:
  table& t_;
  int before_;
};

std::string clock_text(const datetime& t) {
  return ttoc(t).substr(date_text_width + 1);
}

// A user not found gives a single blank, so the registration still gets its row in the day list.
std::string name_of(runtime& rt, std::string_view user) {
  table* kody = kody_table(rt);
  if (!kody || !find_user(*kody, user)) return " ";
  return std::string(trim(kody->text("imie"))) + " " + std::string(trim(kody->text("nazwisko")));
}

bool starts_with(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::vector<day_row> ref_ob(runtime& rt) {
  std::vector<day_row> rows;
  table* lob = open_lob(rt);
  if (lob) {
    keep_order order(*lob, 1);
    std::string today = dtoc(rt.clock().today());
    if (lob->seek(today)) {
      do {
        if (!starts_with(lob->key(), today)) break;
        std::string time = clock_text(lob->datetime("time_rej"));
        bool in = lob->text("dir") == "I";
        rows.push_back({name_of(rt, lob->text("user")), in ? time : "", in ? "" : time});
      } while (lob->skip(1) && !lob->eof());
    }
  }
  // Set even when the register did not open or the day has no entries, so tb_time and lp_time
  // never keep an earlier list.
  array list(rows.size(), 3, std::string());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    list.at(i + 1, 1) = rows[i].name;
    list.at(i + 1, 2) = rows[i].in;
    list.at(i + 1, 3) = rows[i].out;
  }
  rt.vars().set("tb_time", std::move(list));
  rt.vars().set("lp_time", static_cast<double>(rows.size()));
  return rows;
}

namespace {

// Takes over a lock already obtained; it must be built only after lock_within has succeeded.
class table_lock_held {
 public:
  explicit table_lock_held(table& t) : t_(t) {}
  ~table_lock_held() { t_.unlock(); }
  table_lock_held(const table_lock_held&) = delete;
  table_lock_held& operator=(const table_lock_held&) = delete;

 private:
  table& t_;
};

// Counts across midnight: 23:59:30 to 00:00:10 the next day is 86400 + 10 - 86370 = 40.
long seconds_between(const datetime& earlier, const datetime& later) {
  auto days = (later.day().days() - earlier.day().days()).count();
  return static_cast<long>(days) * 86400 + later.seconds_of_day() - earlier.seconds_of_day();
}

}  // namespace

registration_outcome rej_ob(runtime& rt, std::string_view direction, int patience_ms) {
  std::string user = std::string(trim(rt.vars().text("has_user")));
  if (user.empty()) return {};
  table* lob = open_lob(rt);
  if (!lob) {
    tell_failure(rt.ui(),
                 "Rejestr obecności nie daje się otworzyć.\nRejestracja nie została "
                 "zapisana.");
    return {registration::failed, {}};
  }
  if (!lock_within(*lob, lock_scope::whole_table, patience_ms)) {
    tell_failure(rt.ui(),
                 "Rejestr obecności jest zajęty przez inne stanowisko.\nRejestracja nie "
                 "została zapisana - spróbuj ponownie.");
    return {registration::failed, {}};
  }
  table_lock_held held(*lob);
  int selected = rt.tables().current_area();
  // Declared after the lock guard, so it is destroyed first and the order is put back before the
  // lock is released.
  keep_order order(*lob, 2);
  // Read only once the lock is held, so time spent waiting for another terminal does not make the
  // registration's time stale.
  datetime now = rt.clock().now();
  std::string today_key = kody_key(user) + dtoc(now.day());
  datetime last;
  std::string last_dir;
  // Times ascend within one identifier, so the last match is the latest registration today.
  // Without a match `last` stays empty, and an entry left open yesterday does not count.
  if (lob->seek(today_key)) {
    do {
      if (!starts_with(lob->key(), today_key)) break;
      last = lob->datetime("time_rej");
      last_dir = lob->text("dir");
    } while (lob->skip(1) && !lob->eof());
  }
  const bool in = direction == "I";
  std::string reason;
  if (last.empty()) {
    if (!in) reason = out_before_in;
  } else if (seconds_between(last, now) < 60) {
    // After an entry at 08:00:00, leaving is refused at 08:00:45 and accepted from 08:01:00. A
    // clock set back gives a negative difference and ends here too.
    reason = within_a_minute;
  } else if (in && last_dir == "I") {
    reason = in_after_in;
  } else if (!in && last_dir == "O") {
    reason = out_before_in;
  }
  if (!reason.empty()) return {registration::refused, reason};
  bool ok = lob->append(
      {{"user", kody_key(user)}, {"time_rej", now}, {"dir", std::string(in ? "I" : "O")}});
  rt.tables().select(selected);
  if (!ok) {
    tell_failure(rt.ui(), "Rejestracja nie została zapisana w rejestrze obecności.");
    return {registration::failed, {}};
  }
  return {registration::registered, {}};
}

}  // namespace hlv
