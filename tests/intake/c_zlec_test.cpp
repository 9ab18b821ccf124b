#include "intake/c_zlec.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "family/core/codepage.h"
#include "support/intake_env.h"
#include "support/order_list_line.h"

namespace hlv {
namespace {

TEST(OrderListFile, FixedWidthReading) {
  c_zlec rows;
  ASSERT_TRUE(rows.read_file(test::intake_data("zlecenia.txt")));
  ASSERT_EQ(rows.size(), 12u);  // service 0, a letter in column 8 and the blank line dropped
  struct {
    int zlecenie, serwis;
    const char* dataw;
    int pozycja;
    const char* reg;
    const char* marka;
    const char* rodzaj;
    int uzytkownik;
    const char* opis;
  } want[] = {
      {4711, 1, "2026.12.20", 1, "WA 12345", "Skoda Octavia 1.6 TDI", "O", 1201, "Jan Kowalski"},
      {4712, 2, "2026.12.21", 2, "wa 54321", "Fiat Ducato 2.3", "D", 1202, "Łukasz Żółć"},
      {12, 1, "2026.13.45", 5, "KR 9Z", "MAN TGX 18.440", "C", 1205,
       "Przedsiębiorstwo Transportowe \"Śląsk\" Sp. z o.o."},
      {123, 3, "2026.12.01", 6, "GD 777", "Volkswagen Transporter", "d", 1206, "Anna Nowak"},
      {1, 1, "2026.11.30", 7, "PO 1",
       "Opel\x07"
       "Astra\xff",
       "O", 1207, "Ewa Wiśniewska"},
      {900, 4, "2026.12.02", 0, "", "", "", 0, ""},
      {5000, 2, "2026.12.03", 8, "Wa 12345", "Toyota Corolla", "O", 1208, nullptr},
      {4711, 2, "2026.12.04", 9, "KR 1", "Renault Master", "D", 1209, "Drugi wiersz zlecenia 4711"},
      {7, 5, "2026.12.05", 10, "łódź 1", "Mercedes Sprinter", "D", 1210, "Zofia Źrebięcka"},
      {0, 1, "", 11, "ZZ 0", "not a number", "O", 0, "nieznany"},
      {4715, 6, "2026.12.06", 12, "SK 4715", "Kia Ceed", "", 0, ""},
      {4716, 7, "2026.12.07", 13, "EL 4716", "", "", 0, ""},
  };
  for (std::size_t i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    order_row r = rows.row(i);
    EXPECT_EQ(r.zlecenie, want[i].zlecenie);
    EXPECT_EQ(r.serwis, want[i].serwis);
    EXPECT_EQ(r.dataw, want[i].dataw);
    EXPECT_EQ(r.pozycja, want[i].pozycja);
    EXPECT_EQ(r.nr_rej_pl, want[i].reg);
    EXPECT_EQ(r.marka, want[i].marka);
    EXPECT_EQ(r.rodzaj, want[i].rodzaj);
    EXPECT_EQ(r.uzytkownik, want[i].uzytkownik);
    if (want[i].opis) {
      EXPECT_EQ(r.uzyt_opis, want[i].opis);
    }
  }
  EXPECT_EQ(rows.row(6).uzyt_opis, std::string(100, 'A'));  // what follows column 208 is gone
  EXPECT_EQ(rows.row(0).data, (date{2026, 12, 20}));
  EXPECT_TRUE(rows.row(2).data.empty());  // 2026.13.45 is no date
  EXPECT_TRUE(rows.row(9).data.empty());
  EXPECT_EQ(rows.row(11).data, (date{2026, 12, 7}));
}

TEST(OrderListFile, TheTwoOrdersKeepFileOrderForEqualKeys) {
  c_zlec rows;
  ASSERT_TRUE(rows.read_file(test::intake_data("zlecenia.txt")));
  std::vector<std::size_t> by_order, by_reg;
  for (std::size_t p = 0; p < rows.size(); ++p) {
    by_order.push_back(rows.at(list_order::by_order, p));
    by_reg.push_back(rows.at(list_order::by_registration, p));
    EXPECT_EQ(rows.position(list_order::by_order, by_order.back()), p);
    EXPECT_EQ(rows.position(list_order::by_registration, by_reg.back()), p);
  }
  EXPECT_EQ(by_order, (std::vector<std::size_t>{9, 4, 8, 2, 3, 5, 0, 7, 1, 10, 11, 6}));
  // "WA 12345" then "Wa 12345" in file order; Ł sorts after Z in Windows-1250.
  EXPECT_EQ(by_reg, (std::vector<std::size_t>{5, 11, 3, 7, 2, 4, 10, 0, 6, 1, 9, 8}));
}

TEST(OrderListFile, OddLinesReadWithoutHarm) {
  c_zlec rows;
  std::string big(5000, 'x');
  big[7] = '3';
  rows.read_text(std::string("\r\n\n\r") + "     5 1" + "\r" + "   -42 2 2026.02.30" + "\n" + big +
                 "\n" + std::string(208, '\0') + "\n" + "     9 9" + std::string(300, ' ') + "Z");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows.row(0).zlecenie, 5);
  EXPECT_EQ(rows.row(0).nr_rej_pl, "");
  EXPECT_EQ(rows.row(1).zlecenie, -42);
  EXPECT_TRUE(rows.row(1).data.empty());
  EXPECT_EQ(rows.row(2).zlecenie, 0);
  EXPECT_EQ(rows.row(2).uzyt_opis, std::string(100, 'x'));
  EXPECT_EQ(rows.row(3).uzyt_opis, "");
  // Ordered as six-character texts: "   -42" comes after "     9", a blank before a "-".
  std::vector<std::size_t> by_order;
  for (std::size_t p = 0; p < rows.size(); ++p)
    by_order.push_back(rows.at(list_order::by_order, p));
  EXPECT_EQ(by_order, (std::vector<std::size_t>{2, 0, 3, 1}));
  EXPECT_EQ(rows.find_order(-42), std::optional<std::size_t>{1});
  EXPECT_EQ(rows.find_order(1234567), std::nullopt);
  c_zlec none;
  EXPECT_FALSE(none.read_file(test::intake_data("no_such_file.txt")));
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none.find_registration(""), std::nullopt);
  EXPECT_EQ(none.find_order(1), std::nullopt);
}

// The office's list saved as UTF-8 (with a byte-order mark or without): every column stays
// where the Windows-1250 list has it, Polish letters and all.
TEST(OrderListFile, Utf8ListReadsAsItsWindows1250Text) {
  test::temp_folder tmp;
  const std::string fixture = test::read_bytes(test::intake_data("zlecenia.txt"));
  c_zlec want;
  ASSERT_TRUE(want.read_file(test::intake_data("zlecenia.txt")));
  for (auto [what, prefix] : {std::pair{"mark", "\xEF\xBB\xBF"}, {"no mark", ""}}) {
    SCOPED_TRACE(what);
    test::write_bytes(tmp / "zlecenia.txt", prefix + to_utf8(fixture));
    c_zlec rows;
    ASSERT_TRUE(rows.read_file(tmp / "zlecenia.txt"));
    ASSERT_EQ(rows.size(), want.size());
    for (std::size_t id = 0; id < rows.size(); ++id) {
      order_row a = rows.row(id), b = want.row(id);
      EXPECT_EQ(a.zlecenie, b.zlecenie);
      EXPECT_EQ(a.rodzaj, b.rodzaj);
      EXPECT_EQ(a.uzytkownik, b.uzytkownik);
      EXPECT_EQ(a.uzyt_opis, b.uzyt_opis);
    }
  }
  // A Windows-1250 list behind a mark keeps its first order.
  test::write_bytes(tmp / "zlecenia.txt", "\xEF\xBB\xBF" + fixture);
  c_zlec marked;
  ASSERT_TRUE(marked.read_file(tmp / "zlecenia.txt"));
  EXPECT_EQ(marked.size(), want.size());
  EXPECT_EQ(marked.row(0).zlecenie, 4711);
}

TEST(OrderListFile, AMillionLines) {
  test::temp_folder tmp;
  std::string text;
  text.reserve(50'000'000);
  for (int i = 0; i < 1'000'000; ++i) {
    char reg[16];
    std::snprintf(reg, sizeof reg, "WA %06d", (i * 7919) % 1'000'000);
    text += test::short_order_list_line({.zlecenie = i % 999'999 + 1,
                                         .serwis = i % 10,
                                         .dataw = "2026.01.01",
                                         .pozycja = i,
                                         .nr_rej_pl = reg}) +
            "\r\n";
  }
  test::write_bytes(tmp / "zlecenia.txt", text);
  c_zlec rows;
  ASSERT_TRUE(rows.read_file(tmp / "zlecenia.txt"));
  EXPECT_EQ(rows.size(), 900'000u);  // every tenth line has service 0
  auto id = rows.find_registration("WA 000007");
  ASSERT_TRUE(id);
  EXPECT_EQ(std::string(rows.row(*id).nr_rej_pl), "WA 000007");
  EXPECT_EQ(rows.row(rows.at(list_order::by_order, 0)).zlecenie, 1);
}

// Everything a list holds, rows and both orders, as text to compare.
std::string dump(const c_zlec& rows) {
  std::string out;
  for (std::size_t id = 0; id < rows.size(); ++id) {
    order_row r = rows.row(id);
    out += std::to_string(r.zlecenie) + "|" + std::to_string(r.serwis) + "|" +
           std::string(r.dataw) + "|" + std::to_string(r.pozycja) + "|" + std::string(r.nr_rej_pl) +
           "|" + std::string(r.marka) + "|" + std::string(r.rodzaj) + "|" +
           std::to_string(r.uzytkownik) + "|" + std::string(r.uzyt_opis) + "|" +
           (r.data.empty() ? "-" : dtoc(r.data)) + "\n";
  }
  for (auto o : {list_order::by_order, list_order::by_registration})
    for (std::size_t p = 0; p < rows.size(); ++p) {
      out += std::to_string(rows.at(o, p)) + " ";
      if (rows.position(o, rows.at(o, p)) != p) out += "(position differs) ";
    }
  return out;
}

// A file read in pieces side by side gives what one read from its start gives, wherever the
// pieces begin: inside a line, on a CR, between the CR and the LF of a line end, on an
// overlong line, among blank lines; with order numbers in a few runs and equal keys.
TEST(OrderListFile, ReadInPiecesLikeInOne) {
  test::temp_folder tmp;
  std::string text;
  const char* ends[] = {"\r\n", "\n", "\r", "\r\n\r\n", "\n\n\r"};
  for (int i = 0; i < 700; ++i) {
    char date[16];
    std::snprintf(date, sizeof date, "2026.%02d.%02d", 1 + i % 12, 1 + i % 28);
    text += test::short_order_list_line(
        {.zlecenie = (i * 37) % 500 - 20,
         .serwis = i % 11 == 0 ? 0 : 1 + i % 9,
         .dataw = date,
         .pozycja = i,
         .nr_rej_pl = i % 7 == 0 ? "WA 12345" : (i % 5 == 0 ? "wa 1234" : "KR 9")});
    if (i % 97 == 0) text += std::string(600, 'x');  // runs past column 208
    text += ends[i % 5];
  }
  text += "     7 3 2026.01.01";  // a last line without an end
  test::write_bytes(tmp / "zlecenia.txt", text);
  c_zlec whole;
  whole.read_text(text);
  const std::string want = dump(whole);
  ASSERT_GT(whole.size(), 600u);
  for (std::size_t parts : {1, 2, 3, 5, 8, 13, 64, 257}) {
    c_zlec rows;
    ASSERT_TRUE(rows.read_file(tmp / "zlecenia.txt", parts));
    EXPECT_EQ(dump(rows), want) << parts << " pieces";
    EXPECT_EQ(rows.find_registration("WA 1234"), whole.find_registration("WA 1234"));
    EXPECT_EQ(rows.find_order(-3), whole.find_order(-3));
  }
  // Read into a list that already holds rows, the file's rows follow them.
  c_zlec twice;
  twice.read_text(text);
  ASSERT_TRUE(twice.read_file(tmp / "zlecenia.txt", 4));
  ASSERT_EQ(twice.size(), 2 * whole.size());
  EXPECT_EQ(twice.row(whole.size()).zlecenie, whole.row(0).zlecenie);
  EXPECT_EQ(twice.at(list_order::by_order, 0), whole.at(list_order::by_order, 0));
  EXPECT_EQ(twice.at(list_order::by_order, 1), whole.size() + whole.at(list_order::by_order, 0));
}

}  // namespace
}  // namespace hlv
