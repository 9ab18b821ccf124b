/*
 * Runs the text cleaning functions on short inputs and compares what comes back, so a changed
 * length or a lost blank fails like a wrong letter. Expected results count one character per
 * Polish letter ("Łódź 1" gives six), so the literals must be compiled to single Windows-1250
 * bytes. Looped tests print the input of a failing row. The tests share no state and need no
 * order.
 */
#include "family/text/text_clean.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_env.h"

namespace hlv {
namespace {

struct text_case {
  std::string in, want;
};

// The second argument adds characters to keep; it is not the replacement. With " " the blank of
// "Łódź 1" survives, with "N" it still becomes "_".
TEST(OnlyAsc, ReplacesWhatAFiscalPrinterRefuses) {
  EXPECT_EQ(only_asc("Łódź 1"), "__d__1");
  EXPECT_EQ(only_asc("Łódź 1", " "), "__d_ 1");
  EXPECT_EQ(only_asc("Łódź 1", "N"), "__d__1");
  EXPECT_EQ(only_asc("a;b:c", ";"), "a;b_c");
  EXPECT_EQ(only_asc("1234567890,.-()azAZ"), "1234567890,.-()azAZ");
  EXPECT_EQ(only_asc("\"x\"\t/%"), "_x____");
}

// Refused characters are taken out and blanks are added at the end, not in their places: the first
// case has 14 characters, keeps 3 and gains 11 blanks. Filling stops at 100 blanks, so the last
// case shrinks from 151 characters to 101.
TEST(CheckLetters, KeepsLabelCharactersAndTheLength) {
  const std::string safe = "09azAZ =_/\\|[]{}()!@#$%&^*-+,.'`";
  EXPECT_EQ(check_letters(safe), safe);
  text_case cases[] = {
      {"Żółw: \"A\";?<>~", "w A" + std::string(11, ' ')},
      {"a b  ", "a b  "},
      {"ab\t\r\nc", "abc   "},
      {"", ""},
      {"x" + std::string(150, ';'), "x" + std::string(100, ' ')},
  };
  for (const auto& c : cases) EXPECT_EQ(check_letters(c.in), c.want) << c.in;
}

// to_tel puts 48 before nine digits and leaves ten or eleven alone. cnv_kom keeps the last nine
// digits, or what there is when there are fewer.
TEST(Telephones, DigitsCountryCodeAndLastNine) {
  EXPECT_EQ(only_dig("a1-2 b3"), "123");
  EXPECT_EQ(to_tel("0-61 123 45 67"), "0611234567");
  EXPECT_EQ(to_tel(" 601 234 567 "), "48601234567");
  EXPECT_EQ(to_tel("+48 601 234 567"), "48601234567");
  EXPECT_EQ(to_tel(""), "");
  EXPECT_EQ(cnv_kom("+48 (601) 234-567"), "601234567");
  EXPECT_EQ(cnv_kom("tel. 12 34"), "1234");
  EXPECT_EQ(cnv_kom(""), "");
}

// The result stays 13 characters wide: longer text is cut, shorter is filled with blanks at the
// end.
TEST(CnvNip, IdentifierCharactersInThirteenPlaces) {
  text_case cases[] = {
      {"123-456-78-90", "1234567890   "},
      {"12345678901234567890", "1234567890123"},
      {"PL 526-000-12-46", "PL5260001246 "},
      {"ą1", "1            "},
      {"", "             "},
  };
  for (const auto& c : cases) EXPECT_EQ(cnv_nip(c.in), c.want) << c.in;
}

TEST(SimpleReplacements, BlanksAndCharacters) {
  EXPECT_EQ(del_space(" a b  c "), "abc");
  EXPECT_EQ(del_znak("1.234.567", '.'), "1234567");
  EXPECT_EQ(fill_space(" a b "), "_a_b_");
  EXPECT_EQ(cnv_kres("ul. Długa 5|80-001 Gdańsk|"), "ul. Długa 5\r80-001 Gdańsk\r");
}

// In the last row the match at the second a gives "abb", which forms "ab" one place earlier, so
// the search must step back to reach "bbb".
TEST(RepZnak, ReplacesEveryOccurrenceAndNeverLoops) {
  struct row {
    const char *text, *a, *b, *want;
  } rows[] = {
      {"a-b-c", "-", "/", "a/b/c"},
      {"abc", "x", "y", "abc"},
      {"a--b-", "-", "", "ab"},
      {"", "-", "/", ""},
      {"abc", "", "y", "abc"},
      // The replacement holds the searched character: each one is replaced once.
      {"a.b.c", ".", "..", "a..b..c"},
      {"aaa", "a", "ba", "bababa"},
      {"x", "x", "x", "x"},
      // A longer searched text replaces its first character and is looked for again where
      // the replacement may have formed a new occurrence.
      {"xaby", "ab", "Q", "xQby"},
      {"aab", "ab", "b", "bbb"},
  };
  for (const auto& r : rows) EXPECT_EQ(rep_znak(r.text, r.a, r.b), r.want) << r.text;
}

TEST(RepZnak, LongTextsWithManyHits) {
  // Two million characters with a million hits, and a searched text of two characters whose
  // every replacement forms the next occurrence, 200 000 of them (its speed is measured in
  // bench/text_bench).
  std::string text;
  for (int i = 0; i < 500000; ++i) text += "a-b-";
  std::string removed = rep_znak(text, "-", "");
  std::string replaced = rep_znak(text, "-", "--");
  // Each replacement moves the match one place left; restarting the search from the beginning each
  // time would take quadratic time.
  std::string cascaded = rep_znak(std::string(200000, 'a') + "b", "ab", "b");
  EXPECT_EQ(removed.size(), 1000000u);
  EXPECT_EQ(removed.find('-'), std::string::npos);
  EXPECT_EQ(replaced.size(), 3000000u);
  EXPECT_EQ(cascaded, std::string(200001, 'b'));
}

// Blank lines go only from the end, so the third case keeps the one in its middle. A last line
// without an end gets a CR.
TEST(DelCh13, LinesEndedByCrWithoutTrailingBlankLines) {
  text_case cases[] = {
      {"a\r\nb\r\n\r\n\r\n\r\n", "a\rb\r"},
      {"a\nb\rc", "a\rb\rc\r"},
      {"a\r\n\r\n b", "a\r\r b\r"},
      {"a\n\n\r", "a\r"},
      {"\r\n \r\n\t", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(del_ch13(c.in), c.want) << c.in;
}

TEST(NoKrop, TrailingPointsAndBlanksButNeverTheFirstCharacter) {
  text_case cases[] = {
      {"ul. Długa 5...", "ul. Długa 5"},
      {"...", "."},
      {"a . . ", "a"},
      {"   ", " "},
      {"", ""},
      {"5.5", "5.5"},
  };
  for (const auto& c : cases) EXPECT_EQ(no_krop(c.in), c.want) << c.in;
}

// The distance between small and capital letters varies in this code page (ł to Ł is 0x10, ó to Ó
// is 0x20), so one fixed offset would not do.
TEST(UpPl, UpperCasesWindows1250Letters) {
  EXPECT_EQ(up_pl("zażółć gęślą jaźń"), "ZAŻÓŁĆ GĘŚLĄ JAŹŃ");
  EXPECT_EQ(up_pl("ąćśńłęóżź"), "ĄĆŚŃŁĘÓŻŹ");
  EXPECT_EQ(up_pl("šťžľŕăâäĺçčéëěíîďđňôőöřůúűüýţ"), "ŠŤŽĽŔĂÂÄĹÇČÉËĚÍÎĎĐŇÔŐÖŘŮÚŰÜÝŢ");
  // No capital in the code page, or no letter at all.
  EXPECT_EQ(up_pl("ß µ ÷ ˙ 1-@[`{"), "ß µ ÷ ˙ 1-@[`{");
  EXPECT_EQ(up_pl("ABC ĄŻ"), "ABC ĄŻ");
}

// Positions past the end of the text agree ("AB" fits "ABCDE"), but a character past the end of
// the pattern does not ("ABCD" against "ABC", n = 4). Both functions must give the same answers.
TEST(CompStr, PatternPositions) {
  struct row {
    const char *text, *pattern;
    int n;
    bool want;
  } rows[] = {
      {"ABC12", "A?C1?", 5, true}, {"ABC12", "A?C1?", 6, true}, {"ABC12", "A?D1?", 5, false},
      {"ABC12", "A?D1?", 2, true}, {"ABC", "ABC", 5, true},     {"ABCD", "ABC", 4, false},
      {"ABCD", "ABC", 3, true},    {"AB", "ABCDE", 5, true},    {"abc", "ABC", 3, false},
      {"", "XYZ", 3, true},        {"A", "", 1, false},         {"A", "?", 0, true},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(comp_str(r.text, r.pattern, r.n), r.want) << r.text << " " << r.pattern << r.n;
    EXPECT_EQ(por_kod(r.text, r.pattern, r.n), r.want) << r.text << " " << r.pattern << r.n;
  }
}

// Blanks around a name are ignored, but one inside it refuses the name.
TEST(TestDos, DigitsAndPlainLettersOnly) {
  struct row {
    const char* name;
    bool want;
  } rows[] = {
      {"abc_1", false}, {"ABC1", true},  {"", false},     {"   ", false},
      {"a.b", false},   {"ab-c", false}, {"żółw", false}, {"abc  ", true},
      {"  abc", true},  {"a b", false},  {"Z9", true},
  };
  for (const auto& r : rows) EXPECT_EQ(test_dos(r.name), r.want) << '"' << r.name << '"';
}

// Both kinds of slash separate folders, and a path ending in one has no file name.
TEST(IndEnd, FileNameOfAPath) {
  text_case cases[] = {
      {"c:\\dane\\plik.txt", "plik.txt"}, {"plik.txt", "plik.txt"},
      {"/srv/dane/plik.txt", "plik.txt"}, {"c:\\dane\\", ""},
      {"  c:\\a\\b.txt  ", "b.txt"},      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ind_end(c.in), c.want) << c.in;
}

TEST(FkDop, InvoiceNumberSuffix) {
  EXPECT_EQ(fk_dop(""), "");
  EXPECT_EQ(fk_dop("  "), "");
  EXPECT_EQ(fk_dop("A"), "/A");
  EXPECT_EQ(fk_dop("K/2"), "/K/2");
}

}  // namespace
}  // namespace hlv
