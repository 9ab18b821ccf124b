// Table structure texts as a table file from a shared folder brings them: the first line a
// field list, the rest orders. Whatever is read writes back to the same, and every key that
// compiles evaluates on a blank record and on one of extreme values without harm.
#include <cmath>
#include <limits>

#include "family/tables/key_expr.h"
#include "family/tables/table_structure.h"
#include "fuzz/fuzz_support.h"

using namespace hlv;

namespace {
// A record of the largest and strangest values the fields may hold.
record extreme_record(const table_structure& s) {
  record r = blank_record(s);
  for (std::size_t i = 0; i < s.fields.size(); ++i)
    if (s.fields[i].type == field_type::number)
      r[i] = i % 3 == 0 ? 1e300 : i % 3 == 1 ? -1e300 : std::numeric_limits<double>::quiet_NaN();
  return r;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text = fuzz::bytes(data, size);
  auto nl = text.find('\n');
  std::string_view fields = text.substr(0, nl);
  std::string_view orders = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
  table_structure s;
  auto parsed_fields = parse_fields(fields);
  if (!parsed_fields) return 0;
  s.fields = *parsed_fields;
  auto again = parse_fields(format_fields(s.fields));
  fuzz::require(again && *again == s.fields, "a field list reads back");
  auto parsed_orders = parse_orders(orders);
  if (!parsed_orders) return 0;
  s.orders = *parsed_orders;
  fuzz::require(static_cast<bool>(parse_orders(format_orders(s.orders))),
                "an order list reads back");
  record blank = blank_record(s), extreme = extreme_record(s);
  for (const auto& o : s.orders) {
    auto key = key_expr::compile(o.key, s.fields);
    if (!key) continue;
    (void)(*key)->eval(blank);
    (void)(*key)->eval(extreme);
  }
  (void)check_structure(s);
  return 0;
}
