// The receipt line table that a selling module fills before it registers a sale on the
// fiscal printer (lp_fisk, tb_fisk), what both ways of registering do to it first (grouping by
// VAT rate, the advance), and the check code of the printer's frames.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "family/core/decimal.h"
#include "family/core/runtime.h"

namespace hlv {

struct receipt_line {
  std::string description{};  // up to 40 characters
  double quantity = 0;
  double price = 0;  // unit price, net or gross as the price kind says
  double rate = 0;   // VAT rate in percent; -1 exempt ("zw"), -2 not subject ("np")
};

// tb_fisk rows 1 to lp_fisk (a missing cell reads as empty or 0), and writing them back with
// lp_fisk.
std::vector<receipt_line> receipt_lines(const runtime& rt);
void set_receipt_lines(runtime& rt, const std::vector<receipt_line>& lines);

// Whether the lines are grouped before they are sent: fisk_zbi 1, more lines than fisk_il_zb,
// an advance to deduct, or a line with a negative price.
bool grouping_wanted(const runtime& rt, const std::vector<receipt_line>& lines, double advance);

// The lines grouped by rate, in the byte order of the rate written in two characters (" 0",
// " 5", " 8", "-1", "-2", "23"): each group one line of quantity 1 whose price is the group's
// total of quantity x price (exact products, the total held with two decimals after each
// line), described by `description` in 40 characters, "0-" in front for the rate 0. `sum` is
// the total of all groups.
std::vector<receipt_line> group_by_rate(const std::vector<receipt_line>& lines,
                                        std::string_view description, double* sum);

// Groups the table when it is wanted and writes the groups back. False when nothing is to be
// registered: an advance not smaller than the sum, or a negative sum.
bool group_receipt(runtime& rt, std::string_view description, double advance);

// The advance is taken once, from the first line at the basic rate glob_vat_a whose value
// exceeds it: returns whether `amount` of the line at `rate` is that line, and if so lowers it
// (to the grosz) and marks characters 33 to 40 of the 40-character `description` "-zalicz.".
struct advance_deduction {
  double advance = 0;
  bool done = false;
  bool apply(const runtime& rt, double rate, decimal& amount, std::string& description);
};

// A text cut or filled with blanks to `width` characters.
std::string fit(std::string_view text, std::size_t width);

// The printer's VAT letter kept in the setting `name`: one of A to G, or nothing.
std::optional<char> vat_letter(const runtime& rt, std::string_view name);
// The message for a rate whose letter is missing or not A to G (title "Nic z tego...").
void tell_bad_letter(runtime& rt, std::string_view letter);
// The message for a line whose amount is no number the printer can take (not finite, or
// beyond 38 digits); nothing is sent for such a receipt.
void tell_bad_amount(runtime& rt, std::string_view description);

// The command followed by its check code: 255, exclusive or with every byte in turn, as two
// upper-case hexadecimal digits.
std::string cnv_fisk(std::string_view command);

}  // namespace hlv
