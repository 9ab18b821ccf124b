/*
 * Writes an amount of money out in Polish words, or digit by digit in a short form whose words
 * come from the program's variables. slownie picks the form, then cuts the zero-filled amount into
 * groups of three digits plus the grosze. slowo turns each nonzero group into words and a form
 * number, and that number selects the noun that follows, such as the one for thousands.
 */
#include "family/text/amount_words.h"

#include <cmath>

#include "family/core/existing_file.h"
#include "family/core/helpers.h"
#include "family/core/number_text.h"

namespace hlv {

namespace {

// Index 0 is the digit 1.
constexpr std::string_view units_pl[9] = {"jeden", "dwa",    "trzy",  "cztery",  "pięć",
                                          "sześć", "siedem", "osiem", "dziewięć"};
// Index 0 is 11 here, 10 in the tens and 100 in the hundreds, hence the "- 1" at each lookup.
constexpr std::string_view teens_pl[9] = {"jedenaście",   "dwanaście",   "trzynaście",
                                          "czternaście",  "piętnaście",  "szesnaście",
                                          "siedemnaście", "osiemnaście", "dziewiętnaście"};
constexpr std::string_view tens_pl[9] = {"dziesięć",       "dwadzieścia",   "trzydzieści",
                                         "czterdzieści",   "pięćdziesiąt",  "sześćdziesiąt",
                                         "siedemdziesiąt", "osiemdziesiąt", "dziewięćdziesiąt"};
constexpr std::string_view hundreds_pl[9] = {"sto",       "dwieście", "trzysta",
                                             "czterysta", "pięćset",  "sześćset",
                                             "siedemset", "osiemset", "dziewięćset"};

// The three noun forms, indexed by a group's form less one: for 1 alone, for a last digit of 2 to
// 4 outside the teens, and for the rest.
struct group_nouns {
  std::string_view form[3];
};
// Billions, millions, thousands, units; the grosze group has no noun either.
constexpr group_nouns nouns_pl[4] = {{{"miliard", "miliardy", "miliardów"}},
                                     {{"milion", "miliony", "milionów"}},
                                     {{"tysiąc", "tysiące", "tysięcy"}},
                                     {{"", "", ""}}};

// The mere presence of the file LANG.GER switches slownie to the short form; its contents are not
// read here.
bool lang_ger(const runtime& rt) {
  return find_existing(rt.resolve("LANG.GER")).has_value();
}

// Each whole digit is replaced by the variable dr_zam_ plus that digit, followed by " * ". So
// 12.50 gives the texts of dr_zam_1 and dr_zam_2, then 50 as digits before " /100 " and the
// currency.
std::string short_form_words(const runtime& rt, double amount, std::string_view currency) {
  std::string digits = fixed_text(amount, 2);
  auto point = digits.find('.');
  std::string out;
  for (char c : std::string_view(digits).substr(0, point)) {
    if (c == '-') {
      out += '-';
    } else if (c >= '0' && c <= '9') {
      out += trim(rt.vars().text(std::string("dr_zam_") + c));
      out += " * ";
    }
  }
  out += " * ";
  if (point != std::string::npos) out += digits.substr(point + 1);
  out += " /100 ";
  out += currency;
  return out;
}

}  // namespace

// Words are joined without blanks: 123 gives "stodwadzieściatrzy" with form 2. Outside 1 to 999
// the words stay empty.
group_words slowo(int n) {
  group_words g;
  if (n < 1 || n > 999) return g;
  const int h = n / 100, t = n / 10 % 10, u = n % 10;
  if (h != 0) {
    g.words += hundreds_pl[h - 1];
    g.form = 3;
  }
  if (t != 0) {
    // 11 to 19 are single words, so the units step must be skipped; 10 itself falls through to the
    // tens.
    if (t == 1 && u != 0) {
      g.words += teens_pl[u - 1];
      g.form = 3;
      return g;
    }
    g.words += tens_pl[t - 1];
    g.form = 3;
  }
  if (u != 0) {
    // Form 1 is for exactly 1: 21 and 101 take form 3, while 22 takes form 2.
    if (u == 1)
      g.form = h == 0 && t == 0 ? 1 : 3;
    else
      g.form = u <= 4 ? 2 : 3;
    g.words += units_pl[u - 1];
  }
  return g;
}

std::string slownie(const runtime& rt, double amount, std::string_view currency,
                    std::string_view short_form) {
  if (short_form == "T" || lang_ger(rt)) return short_form_words(rt, amount, currency);

  static constexpr std::string_view zloty_codes = "PLN|ZLP|ZL | ZL";
  const bool zloty = zloty_codes.find(currency) != std::string_view::npos;
  std::string out = zloty ? "złotych" : std::string(currency);
  if (amount < 0) out += "_minus";
  if (amount == 0) return out + " zero";
  // Infinity and NaN have no digits for stoi to read below.
  if (!std::isfinite(amount)) return out;

  // "bbbmmmtttuuu.gg", zero-filled. An amount with more whole digits has no words here: it
  // keeps the currency word alone rather than the words of another amount.
  std::string digits = fixed_text(std::fabs(amount), 2);
  // This check must precede the fill, since 15 less a longer size would wrap around to a huge
  // unsigned count.
  if (digits.size() > 15) return out;
  digits.insert(0, 15 - digits.size(), '0');
  std::string_view d = digits;

  // 1234.50 becomes "000000001234.50": the groups 000, 000, 001, 234 and then 50 after the point,
  // giving "jeden tysiąc dwieścietrzydzieścicztery /groszy pięćdziesiąt".
  for (int group = 0; group < 5; ++group) {
    const bool grosze = group == 4;
    const int n = std::stoi(std::string(grosze ? d.substr(13, 2) : d.substr(3 * group, 3)));
    // Skipping zero also keeps the form at 1 to 3, which the noun index relies on.
    if (n == 0) continue;
    if (grosze) out += zloty ? "/groszy" : "/";
    group_words g = slowo(n);
    out += ' ';
    out += g.words;
    out += ' ';
    if (!grosze) out += nouns_pl[group].form[g.form - 1];
  }
  return out;
}

}  // namespace hlv
