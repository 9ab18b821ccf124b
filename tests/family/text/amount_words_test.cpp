/*
 * Checks amounts written in words, in Polish through slowo and slownie and in German through
 * wortlich. slowo gives the words of one group of up to three digits and the form of its noun;
 * slownie writes a whole amount in such groups, or digit by digit when asked or when a marker file
 * exists. The slownie tests each make a test_env, whose runtime holds the digit words and whose
 * tmp folder takes the marker. Fixed rows pin blanks, signs and rounding; reference_words then
 * builds the expected text on its own for a wide spread of amounts.
 */
#include "family/text/amount_words.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "support/test_env.h"

namespace hlv {
namespace {

TEST(Slowo, WordsAndNounForm) {
  // Form 1 is for the number 1 alone, 2 for numbers ending in 2 to 4 outside the teens, 3 for the
  // rest: 21 gives 3, 22 gives 2, 12 gives 3. Outside 1 to 999 there are no words and the form is
  // 0.
  struct row {
    int n;
    const char* words;
    int form;
  } rows[] = {
      {1, "jeden", 1},
      {2, "dwa", 2},
      {4, "cztery", 2},
      {5, "pięć", 3},
      {10, "dziesięć", 3},
      {11, "jedenaście", 3},
      {12, "dwanaście", 3},
      {19, "dziewiętnaście", 3},
      {20, "dwadzieścia", 3},
      {21, "dwadzieściajeden", 3},
      {22, "dwadzieściadwa", 2},
      {100, "sto", 3},
      {101, "stojeden", 3},
      {102, "stodwa", 2},
      {112, "stodwanaście", 3},
      {125, "stodwadzieściapięć", 3},
      {999, "dziewięćsetdziewięćdziesiątdziewięć", 3},
      {0, "", 0},
      {1000, "", 0},
      {-5, "", 0},
  };
  for (const auto& r : rows) {
    group_words g = slowo(r.n);
    EXPECT_EQ(g.words, r.words) << r.n;
    EXPECT_EQ(g.form, r.form) << r.n;
  }
}

struct amount_case {
  double amount;
  const char* currency;
  const char* want;
};

// The blanks are part of the text. A group with a noun ends without one and the last group ends
// with one, so 1000 ends in tysiąc but 1001 in jeden and a blank. 0 is called zero, but 0.004 is
// not: it rounds to no grosze and leaves the currency alone, with _minus still added for -0.004.
TEST(Slownie, FullForm) {
  test::test_env env;
  amount_case cases[] = {
      {1125.50, "ZL ", "złotych jeden tysiąc stodwadzieściapięć /groszy pięćdziesiąt "},
      {2000000, "ZL ", "złotych dwa miliony"},
      {512000, "ZL ", "złotych pięćsetdwanaście tysięcy"},
      {1001, "ZL ", "złotych jeden tysiąc jeden "},
      {21, "ZL ", "złotych dwadzieściajeden "},
      {0.50, "PLN", "złotych/groszy pięćdziesiąt "},
      {-15.05, "EUR", "EUR_minus piętnaście / pięć "},
      {0, "ZL ", "złotych zero"},
      {0, "EUR", "EUR zero"},
      {0.004, "ZL ", "złotych"},
      {-0.004, "ZL ", "złotych_minus"},
      {1000000000000, "ZL ", "złotych"},
      // More whole digits than the groups hold: no words rather than those of another amount.
      {1000000000001, "ZL ", "złotych"},
      {1234567890123.45, "EUR", "EUR"},
      {1e15 + 1, "ZL ", "złotych"},
      {-1e20, "ZL ", "złotych_minus"},
      {999999999999.995, "ZL ", "złotych"},
      {12000, "ZL ", "złotych dwanaście tysięcy"},
      {112000, "ZL ", "złotych stodwanaście tysięcy"},
      {22000, "ZL ", "złotych dwadzieściadwa tysiące"},
      {102000, "ZL ", "złotych stodwa tysiące"},
      {1000, "ZL ", "złotych jeden tysiąc"},
      {101000, "ZL ", "złotych stojeden tysięcy"},
      {999999999999.99, "ZL ",
       "złotych dziewięćsetdziewięćdziesiątdziewięć miliardów "
       "dziewięćsetdziewięćdziesiątdziewięć milionów dziewięćsetdziewięćdziesiątdziewięć "
       "tysięcy dziewięćsetdziewięćdziesiątdziewięć /groszy dziewięćdziesiątdziewięć "},
      {1002003004.05, "ZL ", "złotych jeden miliard dwa miliony trzy tysiące cztery /groszy pięć "},
      {-1, "ZL ", "złotych_minus jeden "},
      {2.10, "USD", "USD dwa / dziesięć "},
      {1, "EUR ", "EUR  jeden "},
      {0.995, "ZL ", "złotych jeden "},
      // Half a grosz as written, though the binary value lies below it (2.67499999...).
      {2.675, "ZL ", "złotych dwa /groszy sześćdziesiątosiem "},
      {-1.005, "EUR", "EUR_minus jeden / jeden "},
      // Any piece of the złoty codes counts as the złoty; other codes, lower case too, do not.
      {5, "ZL", "złotych pięć "},
      {5, "LN", "złotych pięć "},
      {5, " ZL", "złotych pięć "},
      {5, "ZLP", "złotych pięć "},
      {5, "", "złotych pięć "},
      {5, "pln", "pln pięć "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(slownie(env.rt, c.amount, c.currency), c.want) << c.amount << " " << c.currency;
  EXPECT_EQ(slownie(env.rt, 3.03), "złotych trzy /groszy trzy ");
}

TEST(Slownie, ShortFormOnRequestOrForTheGermanEdition) {
  test::test_env env;
  // The blanks around null and eins do not show up in the results below: slownie trims the
  // variables it reads.
  const char* words[10] = {" null", "eins ", "zwei",   "drei", "vier",
                           "fünf",  "sechs", "sieben", "acht", "neun"};
  for (int i = 0; i < 10; ++i)
    env.rt.vars().set("dr_zam_" + std::to_string(i), std::string(words[i]));

  // Each digit of the whole part gives its word, a blank, a star and a blank; the part with the
  // cents then starts with a blank and a star of its own, hence the two blanks between the last
  // stars.
  EXPECT_EQ(slownie(env.rt, 125.50, "EUR", "T"), "eins * zwei * fünf *  * 50 /100 EUR");
  EXPECT_EQ(slownie(env.rt, -12.3, "ZL ", "T"), "-eins * zwei *  * 30 /100 ZL ");
  EXPECT_EQ(slownie(env.rt, 0, "EUR", "T"), "null *  * 00 /100 EUR");
  // The short form goes digit by digit, so the thirteen digits of 1e12 can be spelled here, though
  // the full form has no words for them.
  EXPECT_EQ(slownie(env.rt, 1e12, "EUR", "T"),
            "eins * null * null * null * null * null * null * null * null * null * null * "
            "null * null *  * 00 /100 EUR");
  EXPECT_EQ(slownie(env.rt, 125.50, "EUR", "N"), "EUR stodwadzieściapięć / pięćdziesiąt ");
  EXPECT_EQ(slownie(env.rt, 125.50, "EUR", "t"), "EUR stodwadzieściapięć / pięćdziesiąt ");

  // The file's presence counts, not its content, which is empty here. It is written after the
  // calls above, so those show the full form with no marker in the folder.
  test::write_bytes(env.tmp / "LANG.GER", "");
  EXPECT_EQ(slownie(env.rt, 125.50, "EUR"), "eins * zwei * fünf *  * 50 /100 EUR");
  EXPECT_EQ(slownie(env.rt, 7), "sieben *  * 00 /100 ZL ");
}

TEST(Slownie, MarkerFileNameInAnyLetterCase) {
  test::test_env env;
  env.rt.vars().set("dr_zam_7", std::string("sieben"));
  test::write_bytes(env.tmp / "lang.ger", "x");
  EXPECT_EQ(slownie(env.rt, 7, "EUR"), "sieben *  * 00 /100 EUR");
}

// The expected text is built here from the word lists and the usual Polish rule for the noun
// after a number (one; two to four except twelve to fourteen; many), independently of the
// code under test.
class reference_words {
 public:
  // Takes 0 to 999; a larger n would index past hundreds. 10 to 19 leave early through teens, so
  // 112 is sto and dwanaście, and tens[1] is never read.
  std::string group(int n) const {
    std::string w = hundreds[n / 100];
    int rest = n % 100;
    if (rest >= 10 && rest < 20) return w + teens[rest - 10];
    return w + tens[rest / 10] + units[rest % 10];
  }
  // Gives a column of nouns, 0 to 2, where slowo counts its forms from 1. n % 100 / 10 is the tens
  // digit, which keeps 12 and 112 out of the middle form but lets 22 in.
  static int noun_form(int n) {
    if (n == 1) return 0;
    if (n % 10 >= 2 && n % 10 <= 4 && n % 100 / 10 != 1) return 1;
    return 2;
  }
  std::string amount(std::int64_t cents, const std::string& currency) const {
    const bool zloty = currency == "ZL " || currency == "PLN";
    std::string out = zloty ? "złotych" : currency;
    if (cents < 0) out += "_minus";
    if (cents == 0) return out + " zero";
    std::int64_t whole = (cents < 0 ? -cents : cents) / 100;
    const int grosze = static_cast<int>((cents < 0 ? -cents : cents) % 100);
    const std::int64_t scale[4] = {1000000000, 1000000, 1000, 1};
    for (int g = 0; g < 4; ++g) {
      // For 1002003004 this gives 1, 2, 3 and 4 in turn: the division drops the lower groups, the
      // remainder the higher ones. A group of 0 is left out with its noun.
      const int n = static_cast<int>(whole / scale[g] % 1000);
      if (n == 0) continue;
      out += " " + group(n) + " ";
      if (g < 3) out += nouns[g][noun_form(n)];
    }
    if (grosze != 0) out += std::string(zloty ? "/groszy" : "/") + " " + group(grosze) + " ";
    return out;
  }

 private:
  std::string units[10] = {"",     "jeden", "dwa",    "trzy",  "cztery",
                           "pięć", "sześć", "siedem", "osiem", "dziewięć"};
  std::string teens[10] = {"dziesięć",    "jedenaście",    "dwanaście",  "trzynaście",
                           "czternaście", "piętnaście",    "szesnaście", "siedemnaście",
                           "osiemnaście", "dziewiętnaście"};
  std::string tens[10] = {"",
                          "dziesięć",
                          "dwadzieścia",
                          "trzydzieści",
                          "czterdzieści",
                          "pięćdziesiąt",
                          "sześćdziesiąt",
                          "siedemdziesiąt",
                          "osiemdziesiąt",
                          "dziewięćdziesiąt"};
  std::string hundreds[10] = {"",        "sto",      "dwieście",  "trzysta",  "czterysta",
                              "pięćset", "sześćset", "siedemset", "osiemset", "dziewięćset"};
  std::string nouns[3][3] = {{"miliard", "miliardy", "miliardów"},
                             {"milion", "miliony", "milionów"},
                             {"tysiąc", "tysiące", "tysięcy"}};
};

TEST(Slownie, EveryGroupValueAndFormAgainstAReference) {
  test::test_env env;
  const reference_words ref;
  std::mt19937_64 rng(20080110);
  const std::string currencies[3] = {"ZL ", "PLN", "EUR"};
  auto random_group = [&] { return static_cast<std::int64_t>(rng() % 1000); };
  // The division gives the double nearest to the amount, so slownie has to find the cents again by
  // rounding. ASSERT_EQ leaves only this lambda; the loops go on after a failure.
  auto check = [&](std::int64_t cents) {
    const std::string& cur = currencies[rng() % 3];
    const double amount = static_cast<double>(cents) / 100;
    ASSERT_EQ(slownie(env.rt, amount, cur), ref.amount(cents, cur)) << cents;
  };

  // Every value in every group, the other groups at random, both signs.
  const std::int64_t place[5] = {100000000000, 100000000, 100000, 100, 1};
  for (int g = 0; g < 5; ++g) {
    for (std::int64_t v = 0; v < (g == 4 ? 100 : 1000); ++v) {
      for (int round = 0; round < 3; ++round) {
        std::int64_t cents = 0;
        for (int other = 0; other < 5; ++other) {
          // Round 0 leaves the other groups at zero, rounds 1 and 2 fill them at random, and round
          // 2 also turns the sign.
          std::int64_t x = other == g ? v : round == 0 ? 0 : random_group();
          // The last place holds two digits; a random 999 would carry 9 into the whole part.
          if (other == 4) x %= 100;
          cents += x * place[other];
        }
        check(round == 2 ? -cents : cents);
      }
    }
  }
  // And a spread of amounts across the whole range.
  for (int i = 0; i < 50000; ++i) {
    // The remainder stays below 10^14 cents, so the largest amount is 999999999999.99, the last
    // one that has words.
    const std::int64_t cents = static_cast<std::int64_t>(rng() % 100000000000000ULL);
    check(i % 2 == 0 ? cents : -cents);
  }
}

// The words are joined up to the thousands, while Million and Milliarde stand apart. A closing
// eins turns into ein before Millionen or tausend, and a single Million takes eine. -0.004 comes
// out with no minus, unlike in slownie.
TEST(Wortlich, GermanWords) {
  struct row {
    double amount;
    const char* want;
  } rows[] = {
      {0, "null 00/100"},
      {1, "eins 00/100"},
      {21, "einundzwanzig 00/100"},
      {101, "einhunderteins 00/100"},
      {1125.50, "eintausendeinhundertfünfundzwanzig 50/100"},
      {201000, "zweihunderteintausend 00/100"},
      {1000000, "eine Million 00/100"},
      {2000000, "zwei Millionen 00/100"},
      {1000001, "eine Million eins 00/100"},
      {2300400.05, "zwei Millionen dreihunderttausendvierhundert 05/100"},
      {101000000, "einhundertein Millionen 00/100"},
      {1000000000, "eine Milliarde 00/100"},
      {999999999999.99,
       "neunhundertneunundneunzig Milliarden neunhundertneunundneunzig Millionen "
       "neunhundertneunundneunzigtausendneunhundertneunundneunzig 99/100"},
      {-12.3, "minus zwölf 30/100"},
      {-0.004, "null 00/100"},
      {0.07, "null 07/100"},
      {-2.675, "minus zwei 68/100"},
  };
  for (const auto& r : rows) EXPECT_EQ(wortlich(r.amount), r.want) << r.amount;
}

}  // namespace
}  // namespace hlv
