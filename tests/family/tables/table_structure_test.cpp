// Structures, order keys, fitting values to fields, and the text kept in the files.
#include "family/tables/table_structure.h"

#include <gtest/gtest.h>

#include <cmath>

#include "family/tables/key_expr.h"
#include "family/tables/table_codec.h"

namespace hlv {
namespace {

// format_fields writes one fixed form, whatever text it was read from: names in lower case, one
// blank after a comma, decimals left out where they are 0.
TEST(TableStructure, FieldListsReadAndWriteBack) {
  auto parsed =
      parse_fields(" KOD C(4), kasa N(2), rabat_t N(5,1),\n aktywny L, data D, log_in T, info M");
  ASSERT_TRUE(parsed) << parsed.error().message;
  const std::vector<field_def>& f = *parsed;
  EXPECT_EQ(f, (std::vector<field_def>{field_def::text("kod", 4), field_def::number("kasa", 2),
                                       field_def::number("rabat_t", 5, 1),
                                       field_def::logical("aktywny"), field_def::date("data"),
                                       field_def::datetime("log_in"), field_def::memo("info")}));
  EXPECT_EQ(format_fields(f),
            "kod C(4), kasa N(2), rabat_t N(5,1), aktywny L, data D, log_in T, info M");
  // N(3,2) has no room: the point and two decimals fill all three places and leave no digit before
  // the point. In kod C(2), KOD N(3) the names collide, as both become kod.
  for (const char* bad : {"", "kod", "kod C", "kod C(0)", "kod C(255)", "kod X(3)", "1kod C(2)",
                          "ko-d C(2)", "kod N(21)", "kod N(3,2)", "kod L(1)", "kod C(2), KOD N(3)",
                          "kod C(2,1)", "kod C(2", "kod C(a)"}) {
    // A failure gives no fields at all, not the ones read before the fault.
    EXPECT_FALSE(parse_fields(bad)) << bad;
  }
}

TEST(TableStructure, OrderKeysBuildTextFromTheRecord) {
  auto parsed = parse_fields(
      "rok N(4), miesiac N(2), typ C(1), kod N(8), nazwa C(10), d D, t T, kwota N(8,2)");
  ASSERT_TRUE(parsed);
  const std::vector<field_def>& fields = *parsed;
  record r{2008.0,
           5.0,
           std::string("F"),
           12.0,
           std::string("łódź      "),
           date{2008, 1, 10},
           datetime{date{2008, 1, 10}, 14, 5, 33},
           -1.5};
  struct {
    const char* key;
    // The first key joins 2008, a 5 right-aligned to two places, F and a 12 right-aligned to
    // eight. A count past the end takes what there is, so RIGHT(typ,5) gives F.
    std::string out;
  } cases[] = {
      {"STR(rok,4)+STR(miesiac,2)+typ+STR(kod,8)", "2008 5F      12"},
      {"UPPER(nazwa)", "ŁÓDŹ      "},
      {"lower(UPPER(nazwa))", "łódź      "},
      {"DTOS(d)", "20080110"},
      {"DTOC(d)", "2008.01.10"},
      {"TTOC(t)", "2008.01.10 14:05:33"},
      {"TTOS(t)", "20080110140533"},
      {"DTOS(t)", "20080110"},
      {"STR(kwota,8,2)", "   -1.50"},
      {"STR(kod)", "        12"},
      {"LEFT(nazwa,2)+RIGHT(typ,5)", "łóF"},
      {"SUBSTR(nazwa,2,3)+'|'", "ódź|"},
      {"PADL(ALLTRIM(nazwa),6,'0')", "00łódź"},
      {"PADR(typ,3)+\"x\"", "F  x"},
      {"RTRIM(nazwa)+LTRIM('  a')", "łódźa"},
  };
  for (const auto& c : cases) {
    auto k = key_expr::compile(c.key, fields);
    ASSERT_TRUE(k) << c.key << ": " << k.error().message;
    EXPECT_EQ((*k)->eval(r), c.out) << c.key;
  }
  // A key must come out as text, so the number rok is refused both alone and after a text. DTOS
  // takes a datetime above, but TTOS does not take the date d.
  for (const char* bad :
       {"", "rok", "nazwa+rok", "brak", "UPPER(rok)", "STR(nazwa)", "DTOS(nazwa)", "TTOS(d)",
        "nazwa+", "(nazwa)", "UPPER(nazwa", "FOO(nazwa)", "'abc", "nazwa nazwa", "LEFT(nazwa)"}) {
    auto k = key_expr::compile(bad, fields);
    ASSERT_FALSE(k) << bad;
    EXPECT_FALSE(k.error().message.empty()) << bad;
  }
  table_structure s{fields, {{"m", "UPPER(info)"}}};
  // The field goes in before the check; without it UPPER(info) would fail merely for an unknown
  // field, and the memo rule would go untested.
  s.fields.push_back(field_def::memo("info"));
  EXPECT_FALSE(check_structure(s));  // no memo in a key
}

// A key from a table file of a shared folder may be made to hurt: nested without end, or
// asking for widths or decimals no key needs. It does not compile; widths that come from
// fields are taken only up to the bound.
TEST(TableStructure, KeysPastTheirBoundsDoNotCompile) {
  auto parsed = parse_fields("kod C(4), n N(20), d N(20,2)");
  ASSERT_TRUE(parsed);
  const std::vector<field_def>& fields = *parsed;
  // The brackets balance, so the depth of 20000 calls is what gets this key refused, while thirty
  // levels must still compile.
  std::string deep;
  for (int i = 0; i < 20000; ++i) deep += "UPPER(";
  deep += "kod" + std::string(20000, ')');
  std::string fits = "kod";
  for (int i = 0; i < 30; ++i) fits = "UPPER(" + fits + ")";
  for (const std::string& bad :
       {deep, std::string("PADL(kod, 1e11)"), std::string("PADR(kod, 2000)"),
        std::string("STR(n, 12, 1000000)"), std::string("STR(n, 1e300)"),
        std::string("LEFT(kod, 1e300)"), std::string("SUBSTR(kod, 1, 99999)"),
        std::string("kod+'") + std::string(1100, 'x') + "'"}) {
    auto k = key_expr::compile(bad, fields);
    ASSERT_FALSE(k) << bad.substr(0, 40);
    EXPECT_FALSE(k.error().message.empty());
  }
  EXPECT_TRUE(key_expr::compile(fits, fields));
  // Here the width is known only when a record is evaluated, so compile accepts the key and eval
  // has to hold the bound: 1e11 becomes 1024, while NaN and negative numbers become 0.
  struct {
    const char* key;
    double n, d;
    std::size_t size;
  } from_fields[] = {
      {"PADL(kod, n)", 1e11, 0, 1024}, {"PADR(kod, n)", std::nan(""), 0, 0},
      {"LEFT(kod, n)", -1e300, 0, 0},  {"STR(n, 12, d)", 5, 1e15, 12},
      {"STR(d, n)", 1e15, 1, 1024},
  };
  for (const auto& c : from_fields) {
    auto k = key_expr::compile(c.key, fields);
    ASSERT_TRUE(k) << c.key;
    EXPECT_EQ((*k)->eval({std::string("ABCD"), c.n, c.d}).size(), c.size) << c.key;
  }
}

TEST(TableStructure, ValuesFitTheirFields) {
  // A number too wide for its field gives up decimals before it overflows. In N(5,2), 99.999
  // rounds to 100.00, six places, so 100.0 is kept; 99999.4 keeps no decimals, and 100000 has six
  // digits and overflows. The sign takes a place too: -99 fits N(3), -999 does not.
  struct {
    field_def f;
    scalar in;
    fit result;
    // Compared only when result is ok. The mismatch and overflow rows just repeat the input here,
    // which says nothing about what fit_value leaves behind.
    scalar out;
  } cases[] = {
      {field_def::text("t", 3), std::string("ab"), fit::ok, std::string("ab ")},
      {field_def::text("t", 3), std::string("abcd"), fit::ok, std::string("abc")},
      {field_def::text("t", 3), scalar{}, fit::ok, std::string("   ")},
      {field_def::text("t", 3), 1.0, fit::mismatch, 1.0},
      {field_def::memo("m"), std::string("  x  "), fit::ok, std::string("  x  ")},
      {field_def::number("n", 5, 2), 2.675, fit::ok, 2.68},
      {field_def::number("n", 5, 2), -2.675, fit::ok, -2.68},
      {field_def::number("n", 5, 2), 99.999, fit::ok, 100.0},
      {field_def::number("n", 5, 2), 999.99, fit::ok, 1000.0},
      {field_def::number("n", 5, 2), 99999.4, fit::ok, 99999.0},
      {field_def::number("n", 5, 2), 100000.0, fit::overflow, 100000.0},
      {field_def::number("n", 3), -99.0, fit::ok, -99.0},
      {field_def::number("n", 3), -999.0, fit::overflow, -999.0},
      {field_def::number("n", 3), -0.4, fit::ok, 0.0},
      {field_def::number("n", 3), std::string("1"), fit::mismatch, std::string("1")},
      {field_def::logical("l"), true, fit::ok, true},
      {field_def::date("d"), datetime{}, fit::mismatch, datetime{}},
      {field_def::datetime("s"), scalar{}, fit::ok, datetime{}},
  };
  for (auto& c : cases) {
    scalar v = c.in;
    EXPECT_EQ(fit_value(c.f, v), c.result) << c.f.name << " " << format_fields({c.f});
    if (c.result == fit::ok) {
      EXPECT_EQ(v, c.out) << format_fields({c.f});
    }
  }
}

TEST(TableCodec, EveryWindows1250ByteRoundTrips) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  std::string stored = cp1250_to_store(all);
  EXPECT_EQ(store_to_cp1250(stored), all);
  // The literal has to reach the code as four Windows-1250 bytes; the result is seven bytes of
  // UTF-8. The d is written as \x64 because a plain d after \xB3 would be read as one more digit
  // of that escape.
  EXPECT_EQ(cp1250_to_store("Łódź"), "\xC5\x81\xC3\xB3\x64\xC5\xBA");
  // A character outside Windows-1250 becomes one question mark, whatever its length in UTF-8: the
  // four-byte and the three-byte character here give one each.
  EXPECT_EQ(store_to_cp1250("\xE2\x82\xAC \xF0\x9F\x98\x80 \xE4\xB8\xAD"), "\x80 ? ?");
}

}  // namespace
}  // namespace hlv
