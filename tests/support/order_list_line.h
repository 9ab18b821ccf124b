// One line of the office's order list (zlecenia.txt), as the tests and the benchmarks write
// it. The columns are those c_zlec reads (intake/zlecenia.h); a field is named after the
// row's field it becomes.
#pragma once

#include <string>

namespace hlv::test {

struct order_line {
  int zlecenie = 0;
  int serwis = 1;
  std::string dataw = "2026.12.20";
  int pozycja = 1;
  std::string nr_rej_pl;
  std::string marka = "Skoda Octavia";
  char rodzaj = 'O';
  int uzytkownik = 1201;
  std::string uzyt_opis = "Jan Kowalski";
};

// The line as the office writes it, without its line end: every column at its place, the
// texts filled with blanks to their widths, "|" between the columns, 208 columns in all.
std::string order_list_line(const order_line& l);
// The line cut after the registration number (column 47): a shorter line, which reads as
// filled with blanks.
std::string short_order_list_line(const order_line& l);

}  // namespace hlv::test
