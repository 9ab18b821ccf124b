// wortlich: the German edition's amount in words. Numbers below a million are one word
// ("eintausendeinhundertfünfundzwanzig"); millions and above stand apart ("zwei Millionen
// dreihunderttausend"), as German writes them.
#include <string>
#include <vector>

#include "family/core/number_text.h"
#include "family/text/amount_words.h"

namespace hlv {

namespace {

constexpr std::string_view small_de[20] = {
    "null",     "eins",     "zwei",     "drei",     "vier",     "fünf",    "sechs",
    "sieben",   "acht",     "neun",     "zehn",     "elf",      "zwölf",   "dreizehn",
    "vierzehn", "fünfzehn", "sechzehn", "siebzehn", "achtzehn", "neunzehn"};
constexpr std::string_view tens_de[10] = {"",        "",        "zwanzig", "dreißig", "vierzig",
                                          "fünfzig", "sechzig", "siebzig", "achtzig", "neunzig"};

struct big_unit {
  std::string_view one, many;
};
// 10^18 down to 10^6.
constexpr big_unit big_units[4] = {{"eine Billiarde", "Billiarden"},
                                   {"eine Billion", "Billionen"},
                                   {"eine Milliarde", "Milliarden"},
                                   {"eine Million", "Millionen"}};

// 1 to 999 as one word. Before "tausend" or a noun a final one is "ein", not "eins".
std::string below_thousand(int n, bool before_word) {
  std::string out;
  const int h = n / 100, r = n % 100;
  if (h != 0) out.append(h == 1 ? "ein" : small_de[h]).append("hundert");
  if (r == 1) {
    out += before_word ? "ein" : "eins";
  } else if (r != 0 && r < 20) {
    out += small_de[r];
  } else if (r != 0) {
    if (const int u = r % 10; u != 0) out.append(u == 1 ? "ein" : small_de[u]).append("und");
    out += tens_de[r / 10];
  }
  return out;
}

}  // namespace

std::string wortlich(double amount) {
  std::string text = fixed_text(amount, 2);
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.erase(0, 1);
  const auto point = text.find('.');
  if (point == std::string::npos) return text;  // not a finite number
  std::string whole = text.substr(0, point);
  const std::string cents = text.substr(point + 1);
  if (whole.size() > 18) return (negative ? "minus " : "") + text;  // beyond any unit's name

  whole.insert(0, 18 - whole.size(), '0');
  std::vector<std::string> words;
  for (int i = 0; i < 4; ++i) {
    const int n = std::stoi(whole.substr(3 * static_cast<std::size_t>(i), 3));
    if (n == 1) words.emplace_back(big_units[i].one);
    if (n > 1) words.push_back(below_thousand(n, true) + " " + std::string(big_units[i].many));
  }
  const int thousands = std::stoi(whole.substr(12, 3));
  const int units = std::stoi(whole.substr(15, 3));
  std::string below_million;
  if (thousands != 0) below_million = below_thousand(thousands, true) + "tausend";
  if (units != 0) below_million += below_thousand(units, false);
  if (!below_million.empty()) words.push_back(below_million);
  if (words.empty()) words.emplace_back(small_de[0]);

  std::string out = negative ? "minus" : "";
  for (const auto& w : words) {
    if (!out.empty()) out += ' ';
    out += w;
  }
  return out + " " + cents + "/100";
}

}  // namespace hlv
