/*
 * Holds the steps shared by both ways of registering a receipt: reading the table, merging its
 * lines by VAT rate, deducting an advance and checking letters. group_receipt writes the groups
 * back to the variables, so it must run before the frames or the request are built from
 * receipt_lines. It just compares the advance with the sum; advance_deduction lowers a line later.
 * Sums are kept in decimal and become double when stored in a line.
 */
#include "family/fiscal/receipt.h"

#include <algorithm>
#include <map>

#include "family/codes/check_digits.h"
#include "family/core/decimal.h"
#include "family/core/helpers.h"
#include "family/core/number_text.h"

namespace hlv {

std::vector<receipt_line> receipt_lines(const runtime& rt) {
  const auto& v = rt.vars();
  std::vector<receipt_line> lines;
  const auto* table = std::get_if<array>(&v.get("tb_fisk"));
  double count = v.number("lp_fisk");
  // The report codes -1 and -2 in lp_fisk end here too, as an empty list.
  if (!table || count < 1) return lines;
  // A count above the table's rows is cut to them, so at() stays within the table.
  auto n = std::min(static_cast<std::size_t>(count), table->rows());
  for (std::size_t r = 1; r <= n; ++r) {
    receipt_line l;
    l.description = table->cols() >= 1 ? as_text(table->at(r, 1)) : "";
    l.quantity = table->cols() >= 2 ? as_number(table->at(r, 2)) : 0;
    l.price = table->cols() >= 3 ? as_number(table->at(r, 3)) : 0;
    l.rate = table->cols() >= 4 ? as_number(table->at(r, 4)) : 0;
    lines.push_back(std::move(l));
  }
  return lines;
}

void set_receipt_lines(runtime& rt, const std::vector<receipt_line>& lines) {
  // The table keeps one row even for an empty list; lp_fisk 0 then tells that the row is no line.
  array table(std::max<std::size_t>(lines.size(), 1), 4);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    table.at(i + 1, 1) = lines[i].description;
    table.at(i + 1, 2) = lines[i].quantity;
    table.at(i + 1, 3) = lines[i].price;
    table.at(i + 1, 4) = lines[i].rate;
  }
  rt.vars().set("tb_fisk", std::move(table));
  rt.vars().set("lp_fisk", static_cast<double>(lines.size()));
}

bool grouping_wanted(const runtime& rt, const std::vector<receipt_line>& lines, double advance) {
  const auto& v = rt.vars();
  bool negative =
      std::any_of(lines.begin(), lines.end(), [](const receipt_line& l) { return l.price < 0; });
  return v.number("fisk_zbi") == 1 || v.number("lp_fisk") > v.number("fisk_il_zb") || advance > 0 ||
         negative;
}

// The result has exactly `width` characters, which the replace(32, 8, ...) calls on 40-character
// descriptions rely on.
std::string fit(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}

std::vector<receipt_line> group_by_rate(const std::vector<receipt_line>& lines,
                                        std::string_view description, double* sum) {
  // The map orders the keys by their bytes, as the family's index on the two characters does.
  std::map<std::string, decimal> totals;
  for (const auto& l : lines) {
    decimal& total = totals[str(l.rate, 2)];
    // The running total is rounded, not the product: two lines of 0.126 give 0.13, then 0.256, so
    // 0.26, where rounding at the end would give 0.25.
    total = (total + decimal::from_double(l.quantity) * decimal::from_double(l.price)).round(2);
  }
  std::vector<receipt_line> groups;
  decimal all;
  for (const auto& [key, total] : totals) {
    receipt_line g;
    g.description = fit(description, 40);
    // The key is two characters wide, hence the blank before 0. The second fit cuts off the two
    // characters that the prefix pushes past 40.
    if (key == " 0") g.description = fit("0-" + g.description, 40);
    g.quantity = 1;
    g.price = total.to_double();
    g.rate = val(key);
    all += total;
    groups.push_back(std::move(g));
  }
  if (sum) *sum = all.to_double();
  return groups;
}

bool group_receipt(runtime& rt, std::string_view description, double advance) {
  auto lines = receipt_lines(rt);
  if (!grouping_wanted(rt, lines, advance)) return true;
  double sum = 0;
  set_receipt_lines(rt, group_by_rate(lines, description, &sum));
  // The groups are already written back when this gives false. An advance of 100 against a sum of
  // 100 is refused; a sum of 0 without an advance passes.
  return !((advance > 0 && sum <= advance) || sum < 0);
}

bool advance_deduction::apply(const runtime& rt, double rate, decimal& amount,
                              std::string& description) {
  const decimal taken = decimal::from_double(advance);
  // The amount must exceed the advance, so the lowered line stays above zero: 246.00 less 100
  // leaves 146.00.
  if (done || !(taken > decimal()) || rate != rt.vars().number("glob_vat_a") || !(amount > taken))
    return false;
  amount = (amount - taken).round(2);
  description = fit(description, 40).replace(32, 8, "-zalicz.");
  done = true;
  return true;
}

std::optional<char> vat_letter(const runtime& rt, std::string_view name) {
  std::string letter = rt.vars().text(name);
  if (letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'G') return letter[0];
  return std::nullopt;
}

void tell_bad_letter(runtime& rt, std::string_view letter) {
  tell_failure(rt.ui(), "Niedopuszczalny kod stawki: (" + std::string(letter) + ")",
               icon::exclamation);
}

void tell_bad_amount(runtime& rt, std::string_view description) {
  tell_failure(rt.ui(), "Niedopuszczalna kwota pozycji: (" + std::string(trim(description)) + ")",
               icon::exclamation);
}

std::string cnv_fisk(std::string_view command) {
  std::int64_t check = 255;
  // Taken as unsigned char so that bytes above 127 do not turn negative. For "0#r" the check runs
  // FF, CF, EC, 9E, and the result is "0#r9E".
  for (unsigned char c : command) check = numxor(check, c);
  return std::string(command) + btoh(check);
}

}  // namespace hlv
