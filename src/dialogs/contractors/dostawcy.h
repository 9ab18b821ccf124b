// dostawcy: the supplier register " Kartoteka dostawców", always on top, centred, modal. The
// list grid1 shows the supplier table DST (opened by the calling program, in its current
// order) read-only; the detail fields show the current supplier (show_short_dst), read-only.
// What the removal button does is the calling program's: it hands the register its action,
// and without one the button is disabled. "A" in stat_acc marks a removed supplier, for
// whom the button reads "Przywróć".
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "family/core/runtime.h"

namespace hlv {

class supplier_register;

// Opens the register's window; returns when it has closed.
class supplier_screens {
 public:
  virtual ~supplier_screens() = default;
  virtual void open_dostawcy(supplier_register& dialog) = 0;
};

// A line of grid1.
struct supplier_row {
  std::string kod;  // right-aligned
  std::string nazwa_1, nazwa_2, nazwa, nip;
  long rec = 0;  // the record of DST
};

// The detail fields.
struct supplier_details {
  std::string nazwa, nazwa_1, nazwa_2, kod_poczt, miasto, adres;
  std::string kod;  // four characters, in a label
  std::string inf_dod, nip, tel, fax;
};

class supplier_register {
 public:
  // Runs on the supplier that is current in DST when the removal button is pressed.
  using removal = std::function<void(runtime&)>;

  explicit supplier_register(runtime& rt, removal remove = {});

  static std::string caption();
  // "ID.", "Nazwa-1", "Nazwa-2", "Skrót", "NIP".
  static const std::array<std::string, 5>& grid1_headers();
  // The detail fields' labels, in the order of supplier_details.
  static const std::array<std::string, 11>& detail_labels();
  static std::string remove_caption();   // "Usuń"
  static std::string restore_caption();  // "Przywróć"

  // Reads DST into grid1 and shows the first supplier; without DST it tells the user and
  // closes.
  void open();

  const std::vector<supplier_row>& grid1() const { return rows_; }
  int current_row() const { return current_; }  // -1: none
  // The user moved to a line of grid1: DST follows and the details show it.
  void select_row(int row);
  // Fills the details from the current record of DST.
  void show_short_dst();
  const supplier_details& details() const { return details_; }
  bool details_read_only() const { return true; }

  const std::string& removal_caption() const { return removal_caption_; }
  bool removal_enabled() const { return remove_ && current_ >= 0; }
  // The calling program's action on the current supplier; the list and details are read
  // again after it, since it changes the supplier.
  void press_removal();

  void close() { closed_ = true; }
  bool closed() const { return closed_; }

 private:
  void read_rows();

  runtime& rt_;
  removal remove_;
  std::vector<supplier_row> rows_;
  int current_ = -1;
  supplier_details details_;
  std::string removal_caption_;
  bool closed_ = false;
};

// The family's routine: the register over DST, opened through `screens`.
void dostawcy(runtime& rt, supplier_screens& screens, supplier_register::removal remove = {});

}  // namespace hlv
