// ctest: table server
// The table layer on both engines, real SQLite files and a real server: moves, seeks, orders,
// writes, deleted marks, compaction, scans, cursors and text files.
#include "family/tables/table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "family/core/helpers.h"
#include "family/tables/table_errors.h"
#include "support/table_fixture.h"

namespace hlv {
namespace {

using test::column;
using test::error_recorder;
using test::make_table;
using test::test_env;
using ::testing::ElementsAre;

// Each TEST_P body runs once per engine, so every expectation, record numbers and error numbers
// included, has to hold on both.
class Table : public test::on_engine {};
HLV_ON_BOTH_ENGINES(Table);

// B A C A in record order; order "kod" sorts them A(2) A(4) B(1) C(3).
table& letters(test_env& env) {
  table& t = make_table(env, "litery", "kod C(4), nazwa C(12)",
                        {{"kod", "kod"}, {"nazwa", "UPPER(nazwa)"}});
  // Only the first element spells out std::pair; the loop takes its element type from that one and
  // the braced ones convert to it.
  for (auto [k, n] :
       {std::pair{"B", "Warszawa"}, {"A", "wadowice"}, {"C", "Łódź"}, {"A", "Kraków"}})
    EXPECT_TRUE(t.append({{"kod", std::string(k)}, {"nazwa", std::string(n)}}));
  return t;
}

TEST_P(Table, MovesInRecordOrderAndAtBothEnds) {
  test_env env;
  table& t = letters(env);
  ASSERT_TRUE(t.go_top());
  EXPECT_EQ(t.recno(), 1);
  EXPECT_FALSE(t.bof());
  ASSERT_TRUE(t.skip(2));
  EXPECT_EQ(t.recno(), 3);
  // From record 3 only record 4 is left, so a skip of two runs past it. The table then stands
  // behind the last record, where fields read as blanks of their width.
  EXPECT_FALSE(t.skip(2));  // only one more record
  EXPECT_TRUE(t.eof());
  EXPECT_EQ(t.recno(), 5);  // record count plus one
  EXPECT_EQ(t.text("kod"), "    ");
  ASSERT_TRUE(t.skip(-1));  // from the end to the last record
  EXPECT_EQ(t.recno(), 4);
  ASSERT_TRUE(t.go_top());
  // The two ends differ: skipping back from the first record sets bof but keeps that record
  // current, with no blank place before it. That is why the next skip(1) reaches record 2 and not
  // record 1.
  EXPECT_FALSE(t.skip(-1));
  EXPECT_TRUE(t.bof());
  EXPECT_FALSE(t.eof());
  EXPECT_EQ(t.recno(), 1);  // stays on the first record
  ASSERT_TRUE(t.skip(1));
  EXPECT_EQ(t.recno(), 2);
  ASSERT_TRUE(t.go_to(3));
  EXPECT_EQ(t.text("nazwa"), "Łódź        ");
}

TEST_P(Table, AnOrderSortsByKeyThenRecordNumber) {
  test_env env;
  table& t = letters(env);
  ASSERT_TRUE(t.set_order("kod"));
  // Orders are numbered from 1 in the sequence in which the table was given them, so "kod" is 1
  // and "nazwa" is 2.
  EXPECT_EQ(t.order(), 1);
  std::vector<long> recs;
  for (t.go_top(); !t.eof(); t.skip()) recs.push_back(t.recno());
  EXPECT_THAT(recs, ElementsAre(2, 4, 1, 3));
  recs.clear();
  // The loop has to test bof, because the record number no longer changes once the first record is
  // reached. Backwards is the exact mirror of forwards, equal keys included: 4 comes before 2.
  for (t.go_bottom(); !t.bof(); t.skip(-1)) recs.push_back(t.recno());
  EXPECT_THAT(recs, ElementsAre(3, 1, 4, 2));
  // Changing the order keeps the current record.
  ASSERT_TRUE(t.go_to(4));
  ASSERT_TRUE(t.set_order(2));
  EXPECT_EQ(t.recno(), 4);
  // The key keeps the padding of its field: six letters and six blanks for C(12).
  EXPECT_EQ(t.key(), "KRAKÓW      ");
  // The step from KRAKÓW to WADOWICE also shows that keys do not follow the Polish alphabet, which
  // would put ŁÓDŹ between them.
  EXPECT_TRUE(t.skip());
  EXPECT_EQ(t.text("kod"), "A   ");  // WADOWICE follows KRAKÓW
}

TEST_P(Table, SeekFindsTheFirstRecordWhoseKeyBeginsWithTheText) {
  test_env env;
  table& t = letters(env);
  t.set_order(1);
  struct {
    const char* key;
    // "A" fits records 2 and 4 and gives the lower number. "C   " is a whole key with its padding.
    // The empty text begins every key, so it finds the first record of the order, 2.
    long rec;
  } by_code[] = {{"A", 2}, {"B", 1}, {"C   ", 3}, {"", 2}};
  for (auto c : by_code) {
    EXPECT_TRUE(t.seek(c.key)) << c.key;
    EXPECT_TRUE(t.found());
    EXPECT_EQ(t.recno(), c.rec) << c.key;
  }
  // "AB" would fall between the keys "A   " and "B   ". A failed seek does not stop at the next
  // key but goes to the end, so the record it stood on before is lost.
  EXPECT_FALSE(t.seek("AB"));
  EXPECT_FALSE(t.found());
  EXPECT_TRUE(t.eof());
  EXPECT_EQ(t.text("kod"), "    ");
  t.set_order("nazwa");
  // Both WADOWICE and WARSZAWA begin with WA, and the smaller key wins although its record was
  // added later.
  EXPECT_TRUE(t.seek("WA"));
  EXPECT_EQ(rtrim(t.text("nazwa")), "wadowice");
  EXPECT_TRUE(t.seek("ŁÓ"));  // Polish letters upper-cased in the key
  EXPECT_EQ(t.recno(), 3);
  // Only the key is upper-cased, not the text looked for, so a caller has to fold the text itself.
  EXPECT_FALSE(t.seek("łó"));
}

TEST_P(Table, SeekWithoutAnOrderAndUnknownNamesAreReported) {
  test_env env;
  table& t = letters(env);
  error_recorder log(env.rt);
  EXPECT_FALSE(t.seek("A"));
  EXPECT_FALSE(t.set_order("brak"));
  // The table has two orders, so 3 is the first number past them. Both failed calls leave the
  // table in record order, which is why go_top then gives record 1 and not 2.
  EXPECT_FALSE(t.set_order(3));
  t.go_top();
  EXPECT_EQ(t.get("brak"), scalar{});
  EXPECT_FALSE(t.replace("brak", std::string("x")));
  // A number outside the table is an error and leaves the current record alone, so the table is
  // still on record 1.
  EXPECT_FALSE(t.go_to(9));
  EXPECT_EQ(t.recno(), 1);
  EXPECT_THAT(log.numbers(), ElementsAre(table_err::no_order, table_err::tag_missing,
                                         table_err::tag_missing, table_err::field_missing,
                                         table_err::field_missing, table_err::record_out_of_range));
}

TEST_P(Table, EmptyTableIsAtBothEnds) {
  test_env env;
  table& t = make_table(env, "pusta", "kod C(4)", {{"kod", "kod"}});
  // With no records the place behind the last one is number 1, so recno() alone cannot tell an
  // empty table from one on its first record; eof() can.
  EXPECT_FALSE(t.go_top());
  EXPECT_TRUE(t.eof());
  EXPECT_TRUE(t.bof());
  EXPECT_EQ(t.recno(), 1);
  EXPECT_FALSE(t.skip());
  t.set_order(1);
  // The empty text matches any key, so it fails here only because there is no record to find.
  EXPECT_FALSE(t.seek(""));
  EXPECT_EQ(t.count(), 0);
}

TEST_P(Table, DeletedRecordsAreInvisibleUntilPackedAway) {
  test_env env;
  table& t = make_table(env, "usun", "kod C(2), nr N(3)", {{"kod", "kod"}});
  for (int i = 1; i <= 5; ++i) ASSERT_TRUE(t.append({{"kod", strzero(i, 2)}, {"nr", double(i)}}));
  for (long rec : {2, 4}) {
    // A deleted record remains current, so a caller may still read it after the delete and has to
    // move on by itself.
    ASSERT_TRUE(t.go_to(rec));
    ASSERT_TRUE(t.delete_record());
    EXPECT_EQ(t.recno(), rec);  // stays until it moves
  }
  // count() leaves out deleted records, while reccount() counts them until the table is packed.
  // Record numbers therefore keep their gaps.
  EXPECT_EQ(t.count(), 3);
  EXPECT_EQ(t.reccount(), 5);
  EXPECT_THAT(column(t, "kod"), ElementsAre("01", "03", "05"));
  std::vector<long> recs;
  for (t.go_top(); !t.eof(); t.skip()) recs.push_back(t.recno());
  EXPECT_THAT(recs, ElementsAre(1, 3, 5));
  ASSERT_TRUE(t.go_bottom());
  EXPECT_TRUE(t.skip(-1));
  EXPECT_EQ(t.recno(), 3);
  // Going to a deleted record fails and moves to the end, unlike a number outside the table, which
  // leaves the position as it was.
  EXPECT_FALSE(t.go_to(2));
  EXPECT_TRUE(t.eof());
  t.set_order(1);
  // The key of a deleted record is not found, while "0" begins all the keys and gives the first
  // visible one, record 1.
  EXPECT_FALSE(t.seek("02"));
  EXPECT_TRUE(t.seek("0"));
  EXPECT_EQ(t.recno(), 1);
  recs.clear();
  for (t.go_top(); !t.eof(); t.skip()) recs.push_back(t.recno());
  EXPECT_THAT(recs, ElementsAre(1, 3, 5));

  // Compaction needs the table for itself.
  {
    error_recorder log(env.rt);
    // A refused pack must change nothing: the count of 5 below still includes both deleted
    // records.
    EXPECT_FALSE(t.pack());
    EXPECT_THAT(log.numbers(), ElementsAre(table_err::must_be_exclusive));
  }
  EXPECT_EQ(t.reccount(), 5);
  env.rt.tables().close_all();
  // Everything was closed to get exclusive use, so from here on the table is reached through x and
  // no longer through t.
  table* x = env.rt.tables().open("usun", {open_mode::exclusive, "", 0, false, {}});
  ASSERT_NE(x, nullptr);
  ASSERT_TRUE(x->pack());
  EXPECT_EQ(x->reccount(), 3);
  std::vector<std::pair<long, double>> after;
  x->scan([&] {
    after.emplace_back(x->recno(), x->number("nr"));
    return true;
  });
  // Packing numbers the remaining records anew without gaps: old records 3 and 5 become 2 and 3
  // and keep their nr. Record numbers remembered from before a pack are no longer valid.
  EXPECT_THAT(after, ElementsAre(std::pair{1L, 1.0}, std::pair{2L, 3.0}, std::pair{3L, 5.0}));
  // The order has to follow the new numbers as well: key "05" now leads to record 3.
  x->set_order(1);
  EXPECT_TRUE(x->seek("05"));
  EXPECT_EQ(x->recno(), 3);
  ASSERT_TRUE(x->zap());
  EXPECT_EQ(x->reccount(), 0);
}

TEST_P(Table, WritesFitTheFieldOrWriteNothing) {
  test_env env;
  table& t = make_table(env, "pola", "t C(4), n N(6,2), c N(3), l L, d D, s T, m M");
  ASSERT_TRUE(t.append_blank());
  // A blank record holds the empty value of each type: blanks to full width for C, zero for N,
  // false for L, and empty dates and memo.
  EXPECT_EQ(t.values(),
            (record{std::string(4, ' '), 0.0, 0.0, false, date{}, datetime{}, std::string()}));
  ASSERT_TRUE(t.replace({{"t", std::string("abcdef")}, {"n", 12.345}, {"c", -12.0}}));
  EXPECT_EQ(t.text("t"), "abcd");
  EXPECT_EQ(t.number("n"), 12.35);
  // In binary 1.005 lies slightly below the half, so rounding the raw value would give 1.00.
  ASSERT_TRUE(t.replace("n", 1.005));  // half away from zero on the decimal form
  EXPECT_EQ(t.number("n"), 1.01);
  // 123.46 fills the six places exactly and keeps both decimals. 12345.6 below would need seven,
  // so it loses its decimal and becomes 12346.
  ASSERT_TRUE(t.replace("n", 123.456));  // fewer decimals when all do not fit
  EXPECT_EQ(t.number("n"), 123.46);
  ASSERT_TRUE(t.replace("n", 12345.6));
  EXPECT_EQ(t.number("n"), 12346);
  error_recorder log(env.rt);
  // The text comes first and would fit by itself, but 1000 is too long for N(3). All values have
  // to be fitted before the first is written, or "zz" would remain in the record.
  EXPECT_FALSE(t.replace({{"t", std::string("zz")}, {"c", 1000.0}}));
  EXPECT_FALSE(t.replace("c", std::string("5")));
  EXPECT_FALSE(t.replace("l", 1.0));
  EXPECT_THAT(log.numbers(), ElementsAre(table_err::numeric_overflow, table_err::type_mismatch,
                                         table_err::type_mismatch));
  EXPECT_EQ(t.text("t"), "abcd");  // the overflow wrote no field at all
  EXPECT_EQ(t.number("c"), -12);
  // Past the last record there is only a blank place to read from, so both writes return false.
  // The log was compared before this, so just the results are checked here.
  t.go_bottom();
  EXPECT_FALSE(t.skip());
  EXPECT_FALSE(t.replace("t", std::string("x")));  // no record at the end
  EXPECT_FALSE(t.delete_record());
}

TEST_P(Table, EveryValueSurvivesTheFileExactly) {
  test_env env;
  std::string every_byte, long_memo;
  // Zero is left out, which gives 255 different bytes: one more than the widest text field holds,
  // so field t drops the last. The memo has no such limit and keeps them all after more than
  // 70,000 bytes of text.
  for (int c = 1; c < 256; ++c) every_byte += static_cast<char>(c);
  for (int i = 0; i < 3000; ++i) long_memo += "Zażółć gęślą jaźń " + std::to_string(i) + "\r\n";
  record written;
  {
    table& t =
        make_table(env, "wartosci", "t C(254), n N(18,4), l L, d D, s T, m M, e M, user C(5)",
                   {{"user", "user+DTOS(d)+TTOS(s)"}});
    ASSERT_TRUE(t.append({{"t", every_byte},
                          {"n", -98765432.1234},
                          {"l", true},
                          {"d", date{2008, 1, 10}},
                          {"s", datetime{date{1999, 12, 31}, 23, 59, 58}},
                          {"m", long_memo + every_byte},
                          {"e", std::string("'); DROP TABLE data; --")},
                          {"user", std::string("\"x\"")}}));
    // The record is read back after the append, so it already holds the cut and padded values that
    // the reopened table is compared with.
    written = t.values();
    EXPECT_EQ(t.key(), "");
  }
  env.rt.tables().close_all();
  table* t = env.rt.tables().open("wartosci", {});
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(t->go_top());
  EXPECT_EQ(t->values(), written);
  EXPECT_EQ(t->text("t").substr(0, 255), every_byte.substr(0, 254));
  ASSERT_TRUE(t->set_order(1));
  // The key joins user padded to five places, the date as eight digits and the time as fourteen,
  // so the two blanks after the quoted x belong to the text looked for.
  EXPECT_TRUE(t->seek("\"x\"  2008011019991231235958"));
}

// Shared and exclusive: a scan of a table used exclusively may read ahead, and what this
// program writes meanwhile, through the scanned view or another, still shows.
TEST_P(Table, AScanSeesEveryRecordOnceWhileItsBodyWrites) {
  for (open_mode mode : {open_mode::shared, open_mode::exclusive}) {
    SCOPED_TRACE(mode == open_mode::shared ? "shared" : "exclusive");
    test_env env;
    table* tp = &make_table(env, "skan", "kod C(3), licz N(3)", {{"kod", "kod"}});
    for (const char* k : {"c", "a", "e", "b", "d"}) tp->append({{"kod", std::string(k)}});
    env.rt.tables().close_all();
    tp = env.rt.tables().open("skan", {mode, "", 0, false, {}});
    ASSERT_NE(tp, nullptr);
    table& t = *tp;
    t.set_order(1);
    std::vector<std::string> seen;
    // The body returns the result of replace, so one failed write would stop the scan and shorten
    // the list. Record "b" is deleted first and still takes the write, because it remains current.
    EXPECT_TRUE(t.scan([&] {
      seen.emplace_back(rtrim(t.text("kod")));
      if (seen.back() == "b") t.delete_record();
      return t.replace("licz", t.number("licz") + 1);
    }));
    EXPECT_THAT(seen, ElementsAre("a", "b", "c", "d", "e"));
    EXPECT_TRUE(t.eof());
    EXPECT_THAT(column(t, "kod"), ElementsAre("a", "c", "d", "e"));
    t.scan([&] {
      // licz started at 0, so exactly 1 shows that the scan gave no record twice, even though its
      // body wrote to each.
      EXPECT_EQ(t.number("licz"), 1);
      return true;
    });
    // A body that stops leaves the table on its record; the rest goes on from there.
    EXPECT_TRUE(t.scan([&] { return rtrim(t.text("kod")) != "c"; }));
    EXPECT_EQ(rtrim(t.text("kod")), "c");
    seen.clear();
    // scan_rest begins with the current record and not the one after it, so "c" is given again.
    t.scan_rest([&] {
      seen.emplace_back(rtrim(t.text("kod")));
      return true;
    });
    EXPECT_THAT(seen, ElementsAre("c", "d", "e"));
    // Another view deletes a record still ahead of the scan ("d" is record 5).
    table* view = env.rt.tables().open("skan", {open_mode::shared, "druga", 0, true, {}});
    ASSERT_NE(view, nullptr);
    seen.clear();
    t.scan([&] {
      seen.emplace_back(rtrim(t.text("kod")));
      // Only the first call, on "a", deletes; from the second on the size alone keeps the scan
      // going. A failed delete would stop it at once, so the list checks that too.
      return seen.size() > 1 || (view->go_to(5) && view->delete_record());
    });
    EXPECT_THAT(seen, ElementsAre("a", "c", "e"));
  }
}

TEST_P(Table, AFilterHidesRecordsFromMovesSeeksCountsAndScans) {
  test_env env;
  table& t = make_table(env, "filtr", "kod C(2), nr N(2)", {{"kod", "kod"}});
  for (int i = 1; i <= 6; ++i) t.append({{"kod", strzero(i, 2)}, {"nr", double(i)}});
  t.set_order(1);
  // The filter is handed the table standing on the record in question and hides it by returning
  // false. Here only records 2, 4 and 6 remain visible.
  t.set_filter([](const table& x) { return static_cast<int>(x.number("nr")) % 2 == 0; });
  EXPECT_EQ(t.count(), 3);
  EXPECT_THAT(column(t, "kod"), ElementsAre("02", "04", "06"));
  ASSERT_TRUE(t.go_top());
  EXPECT_EQ(t.recno(), 2);
  EXPECT_FALSE(t.seek("03"));  // hidden, and the next visible key is another
  // All keys begin with "0", but record 1 is hidden, so the seek goes on to the first visible
  // match.
  EXPECT_TRUE(t.seek("0"));
  EXPECT_EQ(t.recno(), 2);
  EXPECT_TRUE(t.seek("06"));
  t.clear_filter();
  EXPECT_EQ(t.count(), 6);
}

TEST_P(Table, ACursorInMemoryHasTheSameOperations) {
  test_env env;
  auto& reg = env.rt.tables();
  table* c =
      reg.create_cursor("C_TEST", test::structure_of("kod C(3), nr N(2)", {{"kod", "UPPER(kod)"}}));
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->is_cursor());
  // Creating a cursor also selects its work area.
  EXPECT_EQ(reg.current(), c);
  for (const char* k : {"b", "a", "c"}) {
    ASSERT_TRUE(c->append_blank());
    ASSERT_TRUE(c->replace("kod", std::string(k)));
  }
  c->set_order(1);
  EXPECT_TRUE(c->seek("A"));
  EXPECT_EQ(c->recno(), 2);
  // Locks are granted on a cursor too, so code written for shared tables runs on it unchanged.
  EXPECT_TRUE(c->lock_record());
  EXPECT_TRUE(c->lock_table());
  EXPECT_TRUE(c->delete_record());
  EXPECT_EQ(c->count(), 2);
  // A cursor can be packed as it is, without being opened for exclusive use first.
  EXPECT_TRUE(c->pack());
  EXPECT_THAT(column(*c, "kod"), ElementsAre("b", "c"));
  // Creating it again starts empty.
  c = reg.create_cursor("c_test", test::structure_of("kod C(3)"));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->reccount(), 0);
  EXPECT_EQ(reg.area_of("C_TEST"), c->area());
  reg.close("C_TEST");
  EXPECT_FALSE(reg.used("C_TEST"));
}

TEST_P(Table, FixedWidthLinesBecomeRecords) {
  test_env env;
  auto s = test::structure_of(
      "zlecenie N(6), d1 C(1), serwis N(1), d2 C(1), dataw C(10), d D, "
      "l L, opis M, nazwa C(8)");
  table* c = env.rt.tables().create_cursor("C_ZLEC", s);
  ASSERT_NE(c, nullptr);
  // Fields are cut by width: 6, 1, 1, 1, 10, 8, 1 and 8 characters, and the memo takes none. In
  // the first line nazwa starts after 28 characters and gets "Jan Nowa", without the k. Short
  // lines leave the remaining fields blank, and an empty line is a record as well; the closing
  // \x1a is not.
  test::write_bytes(env.tmp / "z.txt",
                    "  4711 1 2008.01.1020080110TJan Nowak\r\n"
                    "4712   x \r\n"
                    "\r\n"
                    "  12ab 0 tekst     2008133 F\r\n"
                    "\x1a");
  ASSERT_TRUE(c->append_sdf(env.tmp / "z.txt"));
  EXPECT_EQ(c->reccount(), 4);
  std::vector<record> rows;
  c->scan([&] {
    rows.push_back(c->values());
    return true;
  });
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0],
            (record{4711.0, std::string(" "), 1.0, std::string(" "), std::string("2008.01.10"),
                    date{2008, 1, 10}, true, std::string(), std::string("Jan Nowa")}));
  EXPECT_EQ(rows[1][0], scalar{4712.0});
  EXPECT_EQ(rows[1][2], scalar{0.0});  // "x" is no number
  EXPECT_EQ(rows[2], blank_record(s));
  // A number is read up to the first character that does not belong to it, so "12ab" gives 12,
  // while "x" above gives 0.
  EXPECT_EQ(rows[3][0], scalar{12.0});
  EXPECT_EQ(rows[3][5], scalar{date{}});  // no such day
  error_recorder log(env.rt);
  EXPECT_FALSE(c->append_sdf(env.tmp / "brak.txt"));
  EXPECT_THAT(log.numbers(), ElementsAre(table_err::file_missing));
}

TEST_P(Table, DelimitedTextGoesOutAndComesBack) {
  test_env env;
  table& t = make_table(env, "eksp", "kod C(3), nazwa C(20), kwota N(8,2), ok L, d D, m M",
                        {{"nazwa", "nazwa"}});
  t.append({{"kod", std::string("SKL")},
            {"nazwa", std::string("HP \"Laser\" ")},
            {"kwota", 12.5},
            {"ok", true},
            {"d", date{2008, 1, 10}},
            {"m", std::string("pominięte")}});
  t.append({{"kod", std::string("WKS")}, {"kwota", -3.0}});
  // The export follows the current order: the blank name of record 2 sorts first, so WKS is
  // written before SKL.
  t.set_order(1);
  ASSERT_TRUE(t.copy_delimited(env.tmp / "out.txt"));
  // Text loses its trailing blanks, numbers keep their two decimals and an empty date is written
  // as nothing. Quotes inside a text are not doubled, and the memo is left out.
  EXPECT_EQ(test::read_bytes(env.tmp / "out.txt"),
            "\"WKS\",\"\",-3.00,F,\r\n\"SKL\",\"HP \"Laser\"\",12.50,T,20080110\r\n");
  // A quote character of 0 writes texts bare, so only the tabs separate the fields.
  ASSERT_TRUE(t.copy_delimited(env.tmp / "tab.txt", {'\t', 0}));
  EXPECT_EQ(test::read_bytes(env.tmp / "tab.txt"),
            "WKS\t\t-3.00\tF\t\r\nSKL\tHP \"Laser\"\t12.50\tT\t20080110\r\n");

  table* back = env.rt.tables().create_cursor("back", t.structure());
  // The cursor has the memo but the files do not, so reading has to pass over that field as
  // writing did. A quote inside a text must not be taken for its end, or the name would stop after
  // HP.
  ASSERT_TRUE(back->append_delimited(env.tmp / "out.txt"));
  ASSERT_TRUE(back->append_delimited(env.tmp / "tab.txt", {'\t', 0}));
  std::vector<record> rows;
  back->scan([&] {
    rows.push_back(back->values());
    return true;
  });
  ASSERT_EQ(rows.size(), 4u);
  // Each file gives WKS and then SKL, so rows 1 and 3 are the same record, once read with quotes
  // and once without.
  for (std::size_t i : {1u, 3u}) {
    EXPECT_EQ(as_text(rows[i][1]), "HP \"Laser\"          ");
    EXPECT_EQ(rows[i][2], scalar{12.5});
    EXPECT_EQ(rows[i][3], scalar{true});
    EXPECT_EQ(rows[i][4], (scalar{date{2008, 1, 10}}));
  }
  // The printer list form: quotes or none, an end-of-file character at the end.
  test::write_bytes(env.tmp / "lista.csv", "\"SKL\"\t1\t\"Kyocera\"\r\nWKS\t02\tHP\r\n\x1a");
  table* p = env.rt.tables().create_cursor("druk",
                                           test::structure_of("modul C(3), nr N(2), nazwa C(200)"));
  ASSERT_TRUE(p->append_delimited(env.tmp / "lista.csv", {'\t', '"'}));
  EXPECT_THAT(column(*p, "nazwa"), ElementsAre("Kyocera", "HP"));
  EXPECT_THAT(column(*p, "modul"), ElementsAre("SKL", "WKS"));
}

}  // namespace
}  // namespace hlv
