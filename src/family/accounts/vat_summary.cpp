/*
 * Collects a document's amounts into one slot per listed rate, adds the rates that should show
 * anyway, and stores the rows and totals back as variables. Net, VAT and the "used" marks are
 * parallel arrays indexed by position in the rate list, which also fixes the row order. Sums stay
 * decimal and become doubles only when stored.
 */
#include "family/accounts/vat_summary.h"

#include <cmath>
#include <string>

#include "family/core/decimal.h"
#include "family/core/number_text.h"

namespace hlv {

namespace {

constexpr std::size_t rate_count = vat_summary_rates.size();
constexpr std::size_t stopka_rows = 10;

// The list position of a rate given as a number, or rate_count when it has none. A rate
// with decimals is in no list row (rounding 7.5 to "8" would put it under the wrong rate).
std::size_t rate_row(double rate) {
  // Stays empty for a rate that cannot be listed, such as 7.5, and so equals no entry.
  std::string text;
  if (rate == -1)
    text = "zw";
  else if (rate == -2)
    text = "np";
  else if (std::isfinite(rate) && rate == std::floor(rate) && std::fabs(rate) < 1000)
    text = fixed_text(rate, 0);
  for (std::size_t i = 0; i < rate_count; ++i)
    if (vat_summary_rates[i] == text) return i;
  return rate_count;
}

}  // namespace

void fill_stopka(runtime& rt) {
  variables& v = rt.vars();
  auto row_of = [](double rate) {
    std::size_t r = rate_row(rate);
    return r == rate_count ? 0 : r;  // a rate outside the list takes the first row
  };
  const std::size_t basic = row_of(v.number("glob_vat_a"));
  const std::size_t second = row_of(v.number("glob_vat_b"));

  std::array<decimal, rate_count> net{}, vat{};
  std::array<bool, rate_count> used{};
  const value& input = v.get("vat_tr");
  if (const array* tr = std::get_if<array>(&input)) {
    const double lp = v.number("vat_tr_lp");
    const std::size_t rows =
        lp > 0 ? std::min(tr->rows(), static_cast<std::size_t>(lp)) : std::size_t{0};
    const bool summed = v.text("vat_tr_typ") == "S";
    for (std::size_t r = 1; r <= rows && tr->cols() >= 3; ++r) {
      const std::size_t i = rate_row(as_number(tr->at(r, 1)));
      // A row with an unlisted rate, say 10, is left out of the totals as well.
      if (i == rate_count) continue;
      net[i] += decimal::from_double(as_number(tr->at(r, 2)));
      if (summed) vat[i] += decimal::from_double(as_number(tr->at(r, 3)));
      used[i] = true;
    }
    // This has to wait for the complete net totals: three rows of 0.10 at 23 give 0.30 and a VAT
    // of 0.07, where rounding each row would give 0.06. "zw" and "np" are taken out first because
    // stoi throws on them.
    if (!summed) {
      for (std::size_t i = 0; i < rate_count; ++i) {
        const std::string_view t = vat_summary_rates[i];
        vat[i] = t == "zw" || t == "np"
                     ? decimal()
                     : net[i].percent(decimal(std::stoi(std::string(t)))).round(2);
      }
    }
  }

  // The fixed numbers are positions in vat_summary_rates and must move with it.
  const std::size_t preferred[] = {basic, second, 13, 14, 15};  // basic, second, 0, zw, np
  auto marked = [&] {
    std::size_t n = 0;
    for (bool u : used) n += u;
    return n;
  };
  // Counting again each time keeps a rate already marked from using up a place. With 5 in the
  // document, basic 23 and second 8, the rows are 23, 8, 5, 0 and zw, and np is left out.
  for (std::size_t p : preferred) {
    if (marked() >= 5) break;
    used[p] = true;
  }

  // Sized from the final marks, so the row counter below cannot pass the end.
  std::size_t shown = std::max(stopka_rows, marked());
  array stopka(shown, 3);
  for (std::size_t r = 1; r <= shown; ++r) {
    stopka.at(r, 1) = std::string();
    stopka.at(r, 2) = 0.0;
    stopka.at(r, 3) = 0.0;
  }
  decimal sum_net, sum_vat;
  std::size_t row = 0;
  for (std::size_t i = 0; i < rate_count; ++i) {
    if (!used[i]) continue;
    ++row;
    stopka.at(row, 1) = std::string(vat_summary_rates[i]);
    stopka.at(row, 2) = net[i].to_double();
    stopka.at(row, 3) = vat[i].to_double();
    sum_net += net[i];
    sum_vat += vat[i];
  }
  v.set("vat_stopka", stopka);
  v.set("vat_sum_netto", sum_net.to_double());
  v.set("vat_sum_vat", sum_vat.to_double());
  v.set("vat_sum_brutto", (sum_net + sum_vat).to_double());
}

}  // namespace hlv
