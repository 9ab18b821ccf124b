/*
 * Builds fixed-width lines from small padding helpers; the full line extends the short one, so
 * both share their first 47 columns.
 */
#include "support/order_list_line.h"

#include <cstdio>

namespace hlv::test {

namespace {

// Pads on the left to six; a longer number is not cut and shifts later columns.
std::string number(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%6d", n);
  return buf;
}

// Pads or cuts, counting bytes.
std::string text(std::string s, std::size_t width) {
  s.resize(width, ' ');
  return s;
}

}  // namespace

std::string short_order_list_line(const order_line& l) {
  return number(l.zlecenie) + "|" + std::to_string(l.serwis) + "|" + text(l.dataw, 10) + "|" +
         number(l.pozycja) + "|" + text(l.nr_rej_pl, 20);
}

std::string order_list_line(const order_line& l) {
  return short_order_list_line(l) + "|" + text(l.marka, 50) + "|" + l.rodzaj + "|" +
         number(l.uzytkownik) + "|" + text(l.uzyt_opis, 100);
}

}  // namespace hlv::test
