// The import of contractor files into the customer table.
#include "family/contractors/contractor_import.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "family/contractors/contractor_files.h"
#include "family/core/codepage.h"
#include "family/core/file_names.h"
#include "family/core/helpers.h"
#include "family/core/number_text.h"
#include "support/message_matcher.h"
#include "support/table_fixture.h"

namespace hlv {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Puts one tab between neighbours, so n fields give n-1 tabs and the size of the vector alone
// decides how many fields the reader counts. Empty fields keep their place.
std::string kov_line(std::vector<std::string> fields) {
  std::string s;
  for (std::size_t i = 0; i < fields.size(); ++i) s += (i ? "\t" : "") + fields[i];
  return s + "\r\n";
}
// 21 fields: the code, the name and the rest empty but the ones given.
std::string kov(std::string code, std::string name, std::size_t count = kov_fields) {
  // count must be at least 1, since f[0] is written whatever it is; with 1 the name is dropped. A
  // count other than kov_fields makes a line that read_kov has to refuse, as SHORT.KOV does with
  // 20.
  std::vector<std::string> f(count);
  f[0] = std::move(code);
  if (count > 1) f[1] = std::move(name);
  return kov_line(f);
}

// text() gives a character field at its full width, trailing spaces included, so an expected value
// needs the same spaces. resize would also cut a longer text, so the width must not be below the
// length of s.
std::string padded(std::string s, std::size_t width) {
  s.resize(width, ' ');
  return s;
}

// A customer table with one index and an import folder inside the test's temporary folder. A test
// puts files there with put or put_sample, runs imp_kov on rt, then reads the records through
// customer and the file names through folder. The type of termin can be chosen, so that a test can
// make the write of that one field fail.
struct import_case : test::test_env {
  explicit import_case(std::string_view termin = "N(5)") {
    odb = &test::make_table(*this, "odb",
                            "kod N(6), nazwa C(80), nazwa_1 C(50), nazwa_2 C(50), nazwa_3 C(60), "
                            "nazwa_4 C(50), nip C(15), regon C(15), platnik N(6), tel_2 C(50), "
                            "fax_2 C(50), e_mail C(50), termin " +
                                std::string(termin),
                            {{"kod", "STR(kod,6)"}});
    fs::create_directories(tmp / "import");
    // The importer finds its folder through this variable. It must name the same place as tmp /
    // "import", where put and put_sample write.
    rt.vars().set("frst_pthi", std::string("import"));
  }
  void put(std::string_view name, std::string_view bytes) {
    test::write_bytes(tmp / "import" / fs_path(name), bytes);
  }
  void put_sample(std::string_view name) {
    // HLV_TEST_DATA must be set, and its contractors folder must hold the file. copy_file throws
    // if the source is missing or the target is already there.
    fs::copy_file(fs::path(std::getenv("HLV_TEST_DATA")) / "contractors" / name,
                  tmp / "import" / name);
  }
  std::vector<std::string> folder() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(tmp / "import"))
      names.push_back(fs_name(e.path().filename()));
    // A directory iterator gives the names in no set order, while ElementsAre compares them in
    // order. Strings compare as unsigned bytes, so a name that starts with Ł comes after the plain
    // letters.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Seeks with the key the index is built on: STR(kod,6) aligns to the right, so 123 is looked up
  // as three spaces and "123". A hit leaves the table on that record, which the text and number
  // calls that follow then read.
  bool customer(double code) {
    odb->set_order(1);
    return odb->seek(str(code, 6));
  }
  table* odb;
};

// A file is marked as read by turning the last letter of its extension into "$". That does not
// mean it gave a customer: ZERO.KOV with code 0 and K0002.XML with type 10 are renamed too, yet
// add no record. An XML file is taken only if its name has five characters, so AB.XML and
// K00003.XML keep theirs.
TEST(ContractorImport, ImportsWaitingFilesAndMarksThemRead) {
  import_case c;
  c.put_sample("A0001.KOV");
  c.put_sample("K0001.XML");
  c.put("A0001.KO$", "the copy read at the last import");
  c.put("ZERO.KOV", kov("0", "Nikt"));
  c.put("K0002.XML", "<TYP>10</TYP>\r\n<AKRONIM>K00458</AKRONIM>\r\n<NAZWA1>Inny typ\r\n");
  c.put("AB.XML", "<TYP>16</TYP>\r\n<AKRONIM>K00459</AKRONIM>\r\n<NAZWA1>Za krótka nazwa\r\n");
  c.put("K00003.XML", "<TYP>16</TYP>\r\n<AKRONIM>K00460</AKRONIM>\r\n<NAZWA1>Za długa\r\n");
  // Five letters of the family's code page, though more bytes in the file system's name.
  c.put("ŁÓDŹ1.XML", "<TYP>24</TYP>\r\n<AKRONIM>K00461</AKRONIM>\r\n<NAZWA1>Łódzka\r\n");
  imp_kov(c.rt);

  EXPECT_THAT(c.folder(), ElementsAre("A0001.KO$", "AB.XML", "K00003.XML", "K0001.XM$", "K0002.XM$",
                                      "ZERO.KO$", "ŁÓDŹ1.XM$"));
  // A0001.KO$ was there before the run, so the rename has to replace the older copy; the new
  // contents show that it did.
  EXPECT_THAT(test::read_bytes(c.tmp / "import" / "A0001.KO$"), HasSubstr("ŁUKPOL"));
  EXPECT_EQ(c.odb->reccount(), 3);

  ASSERT_TRUE(c.customer(123));
  const table& o = *c.odb;
  EXPECT_EQ(o.text("nazwa"),
            padded("Przedsiębiorstwo Usługowo-Handlowe \"ŁUKPOL\" Łukasz Żółkiewski "
                   "spółka jawna",
                   80));
  // The name is split at 50 characters, not at a word: the first 50 end with "Łukasz", so the
  // space after it opens nazwa_2. This part fills its field exactly and needs no rtrim.
  EXPECT_EQ(o.text("nazwa_1"), "Przedsiębiorstwo Usługowo-Handlowe \"ŁUKPOL\" Łukasz");
  EXPECT_EQ(rtrim(o.text("nazwa_2")), " Żółkiewski spółka jawna");
  EXPECT_EQ(rtrim(o.text("nazwa_3")), "31-123 Kraków");
  EXPECT_EQ(rtrim(o.text("nazwa_4")), "ul. Długa 5");
  EXPECT_EQ(rtrim(o.text("nip")), "PL6762345678");  // no NIP: the EU number
  EXPECT_EQ(rtrim(o.text("regon")), "351234567");
  EXPECT_EQ(o.number("platnik"), 200);
  EXPECT_EQ(o.number("termin"), 14);
  EXPECT_EQ(rtrim(o.text("tel_2")), "12 411 22 33; 600 100 200");
  EXPECT_EQ(rtrim(o.text("fax_2")), "12 411 22 34;");
  EXPECT_EQ(rtrim(o.text("e_mail")), "biuro@lukpol.pl");

  ASSERT_TRUE(c.customer(457));
  EXPECT_EQ(rtrim(o.text("nazwa")), "Auto-Serwis \"Pod Wawelem\"");
  EXPECT_EQ(rtrim(o.text("nazwa_1")), "Auto-Serwis \"Pod Wawelem\"");
  EXPECT_EQ(rtrim(o.text("nazwa_2")), "Sp. z o.o.");
  EXPECT_EQ(rtrim(o.text("nazwa_3")), "30-001 Kraków");
  EXPECT_EQ(rtrim(o.text("nazwa_4")), "ul. Świętej Anny 2 &amp; 4");  // only &quot; is decoded
  EXPECT_EQ(rtrim(o.text("nip")), "677-00-11-222");
  EXPECT_EQ(rtrim(o.text("regon")), "120000000");
  ASSERT_TRUE(c.customer(461));
  EXPECT_EQ(rtrim(o.text("nazwa")), "Łódzka");

  // A notice per file, gone at the end; nothing to tell.
  std::vector<std::string> notices;
  for (const auto& n : c.ui.notices()) notices.push_back(n.text);
  // KOV files come before XML files, each group in name order. The two files passed over for their
  // names get no notice.
  EXPECT_THAT(
      notices,
      ElementsAre("C Z E K A J . . . trwa aktualizacja danych o kontrahentach - A0001.KOV",
                  "C Z E K A J . . . trwa aktualizacja danych o kontrahentach - ZERO.KOV",
                  "C Z E K A J . . . trwa aktualizacja danych o kontrahentach - K0001.XML",
                  "C Z E K A J . . . trwa aktualizacja danych o kontrahentach - K0002.XML",
                  "C Z E K A J . . . trwa aktualizacja danych o kontrahentach - ŁÓDŹ1.XML"));
  EXPECT_FALSE(c.ui.current_notice());
  EXPECT_TRUE(c.ui.messages().empty());
}

TEST(ContractorImport, AnExistingCustomerIsUpdatedInPlace) {
  import_case c;
  ASSERT_TRUE(c.odb->append({{"kod", 7.0}, {"nazwa", std::string("Stara nazwa")}}));
  ASSERT_TRUE(c.odb->append({{"kod", 8.0}, {"nazwa", std::string("Inny")}}));
  c.put("N1.KOV", kov("7", "Nowa nazwa"));
  c.put("N2.KOV", kov("8", std::string(50, 'a') + std::string(40, 'b')));  // 90 characters
  imp_kov(c.rt);
  EXPECT_EQ(c.odb->reccount(), 2);
  ASSERT_TRUE(c.customer(7));
  EXPECT_EQ(rtrim(c.odb->text("nazwa")), "Nowa nazwa");
  EXPECT_EQ(rtrim(c.odb->text("nazwa_3")), "");  // " " cut to nothing by the field
  ASSERT_TRUE(c.customer(8));
  // The 90 characters are cut to 80 before the split, so nazwa_2 gets 80 - 50 = 30 letters, though
  // its 50 places could hold all 40.
  EXPECT_EQ(c.odb->text("nazwa"), std::string(50, 'a') + std::string(30, 'b'));
  EXPECT_EQ(c.odb->text("nazwa_1"), std::string(50, 'a'));
  EXPECT_EQ(rtrim(c.odb->text("nazwa_2")), std::string(30, 'b'));
}

// One bad file must not stop the ones after it. Each keeps its name, so that it is still waiting
// at the next import, and gives a message of its own.
TEST(ContractorImport, BadFilesStayWaitingAndChangeNothing) {
  import_case c;
  // The stray tab pushes all later values one field to the right. Only the count of fields shows
  // it, before a value can land in the wrong column.
  std::vector<std::string> shifted(22);  // a tab inside the name
  shifted[0] = "5";
  shifted[1] = "Firma";
  shifted[2] = "bis";
  std::vector<std::string> long_term(21);
  long_term[0] = "5";
  // Index 11 here is "pole 12" in the message, which counts from 1.
  long_term[11] = "123456";  // termin has five digits
  struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"TABS.KOV", kov_line(shifted), "liczba pól w wierszu 22 zamiast 21"},
      {"SHORT.KOV", kov("5", "Firma", 20), "liczba pól w wierszu 20 zamiast 21"},
      {"ONE.KOV", "5 Firma bez tabulatorów\r\n", "liczba pól w wierszu 1 zamiast 21"},
      {"CODE.KOV", kov("Firma", "5"), "pole 1 (kod) nie jest liczbą"},
      {"WIDE.KOV", kov("1234567", "Firma"), "pole 1 (kod) ma więcej niż 6 cyfr"},
      {"TERM.KOV", kov_line(long_term), "pole 12 (termin) ma więcej niż 5 cyfr"},
      {"EMPTY.KOV", "", "plik jest pusty"},
  };
  // The name has 2 << 20 = 2097152 letters. The file stays out of cases because its size is
  // checked only through imp_kov; the read_kov loop at the end does not cover it.
  c.put("HUGE.KOV", kov("5", std::string(2 << 20, 'N')));  // no contractor file
  for (const auto& k : cases) c.put(k.name, k.bytes);
  imp_kov(c.rt);
  EXPECT_EQ(c.odb->reccount(), 0);
  EXPECT_THAT(c.folder(), ElementsAre("CODE.KOV", "EMPTY.KOV", "HUGE.KOV", "ONE.KOV", "SHORT.KOV",
                                      "TABS.KOV", "TERM.KOV", "WIDE.KOV"));
  // Seven cases and HUGE.KOV give eight messages. By name they run CODE, EMPTY, HUGE, ONE, SHORT,
  // TABS, TERM, WIDE, hence the indexes 2 and 5 below; adding a file can shift them.
  const auto messages = c.ui.messages();
  ASSERT_EQ(messages.size(), std::size(cases) + 1);
  EXPECT_THAT(
      messages,
      ::testing::Each(test::is_message(
          {.text = HasSubstr("Plik pozostaje w folderze importu."), .title = "Nic z tego..."})));
  EXPECT_THAT(
      messages[2],
      test::is_message({.text = HasSubstr("HUGE.KOV nie został wczytany: plik jest za duży")}));
  EXPECT_THAT(messages[5],  // reported in name order
              test::is_message(
                  {.text = HasSubstr(
                       "Plik kontrahenta TABS.KOV nie został wczytany: liczba pól w wierszu 22")}));
  // The same bytes go straight to read_kov to compare each reason in full, since the messages
  // above are checked for only two of them.
  for (const auto& k : cases) {
    auto r = read_kov(k.bytes);
    EXPECT_FALSE(r) << k.name;
    EXPECT_EQ(r.error().message, k.reason) << k.name;
  }
}

TEST(ContractorImport, AFailedWriteLeavesNoHalfCustomer) {
  import_case c("N(1)");  // a payment term of 14 days does not fit
  c.put_sample("A0001.KOV");
  imp_kov(c.rt);
  EXPECT_EQ(c.odb->reccount(), 0);  // not even the code
  EXPECT_THAT(c.folder(), ElementsAre("A0001.KOV"));
  ASSERT_EQ(c.ui.messages().size(), 1u);
  EXPECT_THAT(c.ui.messages()[0],
              test::is_message({.text = HasSubstr("Nie można zapisać kontrahenta 123")}));

  // Without the customer table nothing is read either.
  c.rt.tables().close("odb");
  // The file must keep its name here as well, or the next import would pass it by. c.odb is not
  // used once the table is closed.
  imp_kov(c.rt);
  EXPECT_THAT(c.folder(), ElementsAre("A0001.KOV"));
  EXPECT_THAT(c.ui.messages().back(),
              test::is_message({.text = HasSubstr("Tabela odbiorców nie jest otwarta")}));
}

TEST(ContractorFiles, KovValuesAreCutToTheirWidths) {
  std::vector<std::string> f(kov_fields);
  f[0] = " 42 ";
  f[1] = std::string(100000, 'N') + "koniec";  // a huge line
  f[3] = "31-123-9";
  f[6] = std::string(20, '1');
  f[11] = "30";
  // Text that is too long is cut, not refused, unlike a number with too many digits: "31-123-9"
  // becomes "31-123" and twenty ones become fifteen. Spaces around the code do no harm.
  auto read = read_kov(kov_line(f));
  ASSERT_TRUE(read) << read.error().message;
  const kov_record& r = *read;
  EXPECT_EQ(r.kod, 42);
  EXPECT_EQ(r.nazwa, std::string(80, 'N'));
  EXPECT_EQ(r.kod_poczt, "31-123");
  EXPECT_EQ(r.nip, std::string(15, '1'));
  EXPECT_EQ(r.termin, 30);
  EXPECT_EQ(r.platnik, 0);  // empty
}

TEST(ContractorFiles, UtfEightFilesAreTakenAsTheirLetters) {
  const std::string name = "Zakład Ślusarski Żółć";  // Windows-1250 here
  // The byte order mark stands right before the code, so if it were left in, "9" would no longer
  // read as a number.
  for (const std::string& bytes :
       {kov("9", name), kov("9", to_utf8(name)), "\xEF\xBB\xBF" + kov("9", to_utf8(name))}) {
    auto r = read_kov(bytes);
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(r->nazwa, name);
  }
  const kox_record x = read_kox("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NAZWA1>" +
                                to_utf8(name) + "</NAZWA1>");
  EXPECT_EQ(x.nazwa1, name);
}

TEST(ContractorFiles, XmlTagsAreReadByLines) {
  // The tag takes 7 characters and 7 + 243 = 250, so <MIASTO> opens the next piece and counts as
  // the first tag of a line. With another number of letters it would not start there.
  const std::string long_line = "<ULICA>" + std::string(243, 'u') + "<MIASTO>Tarnów</MIASTO>";
  const kox_record r = read_kox(
      "<TYP>24</TYP><AKRONIM>X00012</AKRONIM>\n"  // the first tag of the list wins the line
      "<AKRONIM>K001234</AKRONIM>\n"              // five characters after the first one
      "<NAZWA1>Pierwsza</NAZWA1>\r\n"
      "  <NAZWA1>  Druga &quot;nazwa&quot;  </NAZWA1>  \r"  // a later line replaces
      "<nazwa2>małymi literami</nazwa2>\n"                  // tags are upper case
      "<REGON>12 &quot;3\n" +
      long_line + "\n<KRAJ>DE\n<NIPE>" + std::string(300, '9'));
  EXPECT_EQ(r.typ, "24");
  // X00012 is passed over because TYP has already taken that line. K001234 gives "00123", so the
  // code is 123 and the last digit is dropped.
  EXPECT_EQ(r.kod, 123);
  EXPECT_EQ(r.nazwa1, "Druga \"nazwa\"");
  EXPECT_EQ(r.nazwa2, "");
  // &quot; is decoded in the name above but kept as written here.
  EXPECT_EQ(r.regon, "12 &quot;3");
  EXPECT_EQ(r.ulica, std::string(200, 'u'));  // and the line goes on after 250 characters
  EXPECT_EQ(r.miasto, "Tarnów");
  EXPECT_EQ(r.kraj, "DE");
  // The last line has no line end. Its first 250 characters hold 244 nines, cut to 200; the rest
  // has no tag and changes nothing.
  EXPECT_EQ(r.nip, std::string(200, '9'));
  // The text is not judged as a number: "6," is taken, comma included, while "1" and an empty type
  // are not.
  for (auto [typ, taken] : std::vector<std::pair<std::string, bool>>{
           {"16", true}, {"24", true}, {"6,", true}, {"10", false}, {"1", false}, {"", false}})
    EXPECT_EQ(kox_type_taken(typ), taken) << typ;
}

}  // namespace
}  // namespace hlv
