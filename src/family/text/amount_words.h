// Amounts in words for invoices, receipts and payment forms.
#pragma once

#include <string>
#include <string_view>

#include "family/core/runtime.h"

namespace hlv {

// The words of one group of up to three digits (written as one word, "stodwadzieściapięć")
// and the form the noun after it takes: 1 for one ("tysiąc"), 2 for two to four ("tysiące"),
// 3 for many ("tysięcy"). Outside 1 to 999 there are no words and the form is 0.
struct group_words {
  std::string words;
  int form = 0;
};
group_words slowo(int value);

// The amount in Polish words with the currency word and the grosze: 1125.50 is
// "złotych jeden tysiąc stodwadzieściapięć /groszy pięćdziesiąt ". The currency is the złoty
// when its code is a piece of "PLN|ZLP|ZL | ZL" (an empty code too); another code stands at
// the start as passed. Up to twelve whole digits are spelled; a larger amount gives the currency
// word alone. With the flag "T", or when LANG.GER is in the current folder, the short form: the
// whole part digit by digit in the words `dr_zam_0` to `dr_zam_9`, then the hundredths as digits
// over 100.
std::string slownie(const runtime& rt, double amount, std::string_view currency = "ZL ",
                    std::string_view short_form = "");

// The amount in German words, the whole part spelled and the hundredths as digits:
// "eintausendeinhundertfünfundzwanzig 50/100", "minus zwei Millionen 00/100".
std::string wortlich(double amount);

}  // namespace hlv
