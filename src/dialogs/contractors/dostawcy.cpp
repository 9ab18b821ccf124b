/*
 * Shows the table DST as a list with the details of one supplier and a button whose action is
 * handed in from outside. The list is a snapshot in which each row remembers its record number.
 * Choosing a row moves DST to that record, and the details are then read from wherever DST stands.
 * The button's action therefore finds the chosen supplier current, after which the snapshot is
 * taken again. Call open before showing the window, as it either fills the register or closes it.
 */
#include "dialogs/contractors/dostawcy.h"

#include "family/core/helpers.h"
#include "family/core/number_text.h"
#include "family/tables/table_registry.h"

namespace hlv {

namespace {

table* dst(runtime& rt) {
  return rt.tables().find("DST");
}

std::string field(const table& t, std::string_view name) {
  return std::string(rtrim(t.text(name)));
}

}  // namespace

supplier_register::supplier_register(runtime& rt, removal remove)
    : rt_(rt), remove_(std::move(remove)), removal_caption_(remove_caption()) {}

std::string supplier_register::caption() {
  return " Kartoteka dostawców";
}

const std::array<std::string, 5>& supplier_register::grid1_headers() {
  static const std::array<std::string, 5> h = {"ID.", "Nazwa-1", "Nazwa-2", "Skrót", "NIP"};
  return h;
}

const std::array<std::string, 11>& supplier_register::detail_labels() {
  static const std::array<std::string, 11> l = {
      "Skrót",  "Nazwa-1", "Nazwa-2", "Kod pocztowy",
      "Miasto", "Adres",   "ID.",     "Informacje dodatkowe",
      "NIP",    "Telefon", "Faks"};
  return l;
}

std::string supplier_register::remove_caption() {
  return "Usuń";
}
std::string supplier_register::restore_caption() {
  return "Przywróć";
}

void supplier_register::open() {
  if (!dst(rt_)) {
    tell_failure(rt_.ui(), "Kartoteka dostawców: tabela DST nie jest otwarta.");
    close();
    return;
  }
  read_rows();
  select_row(rows_.empty() ? -1 : 0);
}

void supplier_register::read_rows() {
  rows_.clear();
  table* t = dst(rt_);
  if (!t) return;
  // At the end of the table there is no record to come back to; 0 marks that, and DST then stays
  // where the scan left it.
  const long here = t->eof() ? 0 : t->recno();
  t->scan([&] {
    rows_.push_back({str(t->number("kod"), 6), field(*t, "nazwa_1"), field(*t, "nazwa_2"),
                     field(*t, "nazwa"), field(*t, "nip"), t->recno()});
    return true;
  });
  if (here) t->go_to(here);
}

void supplier_register::select_row(int row) {
  table* t = dst(rt_);
  // An index outside the list, or a missing DST, becomes -1: with five rows 4 is kept and 5 is
  // not. So t is known to be non-null wherever current_ is 0 or more.
  current_ = t && row >= 0 && row < static_cast<int>(rows_.size()) ? row : -1;
  if (current_ >= 0) t->go_to(rows_[static_cast<std::size_t>(current_)].rec);
  show_short_dst();
}

void supplier_register::show_short_dst() {
  // Cleared first, so that no earlier supplier's details or caption remain when there is no
  // current row.
  details_ = {};
  removal_caption_ = remove_caption();
  table* t = dst(rt_);
  if (!t || current_ < 0 || t->eof()) return;
  details_ = {field(*t, "nazwa"),       field(*t, "nazwa_1"), field(*t, "nazwa_2"),
              field(*t, "kod_poczt"),   field(*t, "miasto"),  field(*t, "adres"),
              str(t->number("kod"), 4), field(*t, "inf_dod"), field(*t, "nip"),
              field(*t, "tel"),         field(*t, "fax")};
  if (trim(t->text("stat_acc")) == "A") removal_caption_ = restore_caption();
}

void supplier_register::press_removal() {
  if (!removal_enabled()) return;
  // Kept before the action, because reading the rows again may put this record at another index.
  const long rec = rows_[static_cast<std::size_t>(current_)].rec;
  remove_(rt_);
  read_rows();
  int row = -1;
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].rec == rec) row = static_cast<int>(i);
  select_row(row >= 0 ? row : (rows_.empty() ? -1 : 0));
}

void dostawcy(runtime& rt, supplier_screens& screens, supplier_register::removal remove) {
  supplier_register dialog(rt, std::move(remove));
  dialog.open();
  if (!dialog.closed()) screens.open_dostawcy(dialog);
}

}  // namespace hlv
