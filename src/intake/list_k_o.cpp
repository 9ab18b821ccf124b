/*
 * Carries the inspection marks between the run variable tb_wyn and an editable copy in rows_. The
 * constructor builds the rows from the captions and group ranges, activate loads their marks, tap
 * changes them in memory only, and done writes the whole table back. The class writes tb_wyn in
 * done alone. tap and selected find a row at its item number less one, so the rows must stay in
 * item order.
 */
#include "intake/list_k_o.h"

#include <algorithm>
#include <variant>

#include "workshop/connection.h"

namespace hlv {

namespace {

constexpr const char* item_captions[checklist_items] = {
    "oświetlenie wewnętrzne",
    "sprawdz.działania sygn.dźwiękowego, nawiewy, wycieraczki, spryskiwacz, radio",
    "pasy bezpieczeństwa",
    "stan tapicerki, dywaników i czystość wnętrza",
    "brak błędów na zestawie wskaźników",
    "oświetlenie zewnętrzne",
    "wycieraczki przód / tył",
    "koło zapasowe - stan / ciśnienie",
    "komora silnika - wycieki, nieszczelności, poluzowania",
    "komora silnika - stan płynów",
    "ogumienie, felgi, kołpaki",
    "tarcze, klocki hamulcowe",
    "szczelność zespołów",
    "stan ogólny, mocowanie zespołów",
};

bool is_table(const value& v) {
  const auto* a = std::get_if<array>(&v);
  return a && a->rows() == checklist_items && a->cols() == 2;
}

int to_int(const scalar& s) {
  // Casting a double outside the range of int is undefined, so the value is limited first; the
  // cast then cuts the fraction, 1.9 giving 1.
  double d = std::clamp(as_number(s), -1e9, 1e9);
  return static_cast<int>(d);
}

}  // namespace

checklist_table load_tb_wyn(const runtime& rt) {
  checklist_table t{};
  const value& v = rt.vars().get("tb_wyn");
  if (!is_table(v)) return t;
  const array& a = std::get<array>(v);
  // The array counts rows and columns from 1, checklist_table from 0, hence the + 1 on both.
  for (std::size_t i = 0; i < t.size(); ++i)
    for (std::size_t c = 0; c < 2; ++c) t[i][c] = to_int(a.at(i + 1, c + 1));
  return t;
}

void store_tb_wyn(runtime& rt, const checklist_table& t) {
  array a(checklist_items, 2, 0.0);
  for (std::size_t i = 0; i < t.size(); ++i)
    for (std::size_t c = 0; c < 2; ++c) a.at(i + 1, c + 1) = static_cast<double>(t[i][c]);
  rt.vars().set("tb_wyn", std::move(a));
}

list_k_o::list_k_o(runtime& rt)
    : rt_(rt),
      caption_("Karta aktywnego przyjęcia"),
      state_heading_("STAN"),
      consent_heading_("ZGODA KLIENTA"),
      done_caption_("GOTOWE"),
      groups_{{"OCENA WNĘTRZA", 1, 5},
              {"OCENA ZEWNĘTRZNA - POZIOM 0", 6, 10},
              {"OCENA ZEWNĘTRZNA - POZIOM 1 PODNOŚNIK", 11, 12},
              {"OCENA ZEWNĘTRZNA - POZIOM 2 PODNOŚNIK", 13, 14}} {
  // The group ranges must cover 1 to 14 without gap or overlap, since rows_[item - 1] has to be
  // that item's row. Items 5, 10 and 12 get the heavy line; 14 ends the last group and gets none.
  for (int g = 0; g < static_cast<int>(groups_.size()); ++g) {
    const checklist_group& group = groups_[static_cast<std::size_t>(g)];
    for (int i = group.first; i <= group.last; ++i) {
      checklist_row r;
      r.item = i;
      r.number = std::to_string(i) + ".";
      r.caption = item_captions[i - 1];
      r.group = g;
      r.heading_above = i == group.first;
      r.heavy_line_below = i == group.last && g + 1 < static_cast<int>(groups_.size());
      rows_.push_back(std::move(r));
    }
  }
}

void list_k_o::activate() {
  checklist_table t = load_tb_wyn(rt_);
  for (checklist_row& r : rows_)
    for (std::size_t c = 0; c < 2; ++c) {
      int v = t[static_cast<std::size_t>(r.item - 1)][c];
      // A stored 5, say, becomes 0 here, and done then writes it back as 0.
      r.marks[c] = v == 1 || v == -1 ? v : 0;
    }
  maximize_ = full_screen(rt_);
  closed_ = false;
}

void list_k_o::tap(int item, checklist_column column, checklist_sign sign) {
  if (item < 1 || item > checklist_items) return;
  int& mark = rows_[static_cast<std::size_t>(item - 1)].marks[static_cast<std::size_t>(column)];
  int s = static_cast<int>(sign);
  // Tapping the selected sign clears the pair, the other sign replaces it: from 1, plus gives 0
  // and minus gives -1.
  mark = mark == s ? 0 : s;
}

void list_k_o::done() {
  checklist_table t{};
  for (const checklist_row& r : rows_) t[static_cast<std::size_t>(r.item - 1)] = r.marks;
  store_tb_wyn(rt_, t);
  closed_ = true;
}

bool list_k_o::selected(int item, checklist_column column, checklist_sign sign) const {
  if (item < 1 || item > checklist_items) return false;
  return rows_[static_cast<std::size_t>(item - 1)].marks[static_cast<std::size_t>(column)] ==
         static_cast<int>(sign);
}

}  // namespace hlv
