// The order list (zlecenia.txt): any text reads into rows whose two orders are permutations
// of the rows, the order number's sorted by its key, and a registration found by prefix is one
// that has it.
#include <algorithm>

#include "family/text/letter_case.h"
#include "fuzz/fuzz_support.h"
#include "intake/c_zlec.h"

using namespace hlv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  c_zlec list;
  list.read_text(fuzz::bytes(data, size));
  for (auto o : {list_order::by_order, list_order::by_registration}) {
    for (std::size_t p = 0; p < list.size(); ++p) {
      std::size_t id = list.at(o, p);
      fuzz::require(id < list.size(), "an order names a row");
      fuzz::require(list.position(o, id) == p, "position undoes at");
    }
  }
  for (std::size_t p = 1; p < list.size(); ++p) {
    order_row a = list.row(list.at(list_order::by_order, p - 1));
    order_row b = list.row(list.at(list_order::by_order, p));
    // The key is the number as six-character right-aligned text.
    char ka[16], kb[16];
    std::snprintf(ka, sizeof ka, "%6d", a.zlecenie);
    std::snprintf(kb, sizeof kb, "%6d", b.zlecenie);
    fuzz::require(std::string_view(ka) <= std::string_view(kb), "sorted by order number");
  }
  if (!list.empty()) {
    order_row first = list.row(0);
    std::string prefix = upper_1250(first.nr_rej_pl.substr(0, 3));
    auto found = list.find_registration(prefix);
    fuzz::require(found.has_value(), "a row's own registration is found");
    // Registrations are keys of their full width, blanks at the end included.
    std::string key = upper_1250(list.row(*found).nr_rej_pl);
    key.resize(std::max<std::size_t>(key.size(), 20), ' ');
    fuzz::require(key.starts_with(prefix), "the registration found begins with the prefix");
    auto by_number = list.find_order(first.zlecenie);
    fuzz::require(by_number && list.row(*by_number).zlecenie == first.zlecenie,
                  "a row's own order number is found");
  }
  return 0;
}
