/*
 * Exercises the printer list as text, as a file and as the source of a printer clause. Rows are
 * formatted to tab-separated lines, parsed back from well and badly formed input, looked up by
 * code and number, and written over an old file. The lookup receives just the runtime, so its
 * tests first place the list at printer_list_path.
 */
#include "family/print/printer_list.h"

#include <gtest/gtest.h>

#include "family/core/helpers.h"
#include "support/test_env.h"

namespace hlv {
namespace {

using test::read_bytes;
using test::write_bytes;

TEST(PrinterList, WrittenInTheFamilyFormat) {
  // Trailing blanks of a name are dropped on output, and an empty name still yields a quoted third
  // field.
  std::vector<printer_row> rows{{"SKL", 1, "Kyocera FS-1370   "}, {"WKS", 4, ""}};
  EXPECT_EQ(format_printer_list(rows),
            "\"SKL\"\t1\t\"Kyocera FS-1370\"\r\n"
            "\"WKS\"\t4\t\"\"\r\n");
  EXPECT_EQ(printer_groups().size(), 5u);
  std::size_t all = 0;
  for (const auto& g : printer_groups()) all += g.captions.size();
  EXPECT_EQ(all, 24u);
}

TEST(PrinterList, ReaderTakesFieldsWithOrWithoutQuotesAndSkipsWhatIsNoRow) {
  test::test_env env;
  auto file = printer_list_path(env.rt);
  // Six lines give five rows: the one without a tab is dropped, DLR without a third field stays
  // with a blank printer, and a quoted number or a missing closing quote is accepted. The final
  // 0x1A adds no row.
  write_bytes(file,
              "\"SKL\"\t1\t\"Laser_A\"\r\n"
              "WKS\t2\tLaser_B\r\n"
              "no tab on this line\r\n"
              "\"DLR\"\t3\r\n"
              "\"QRB\"\t\"4\"\t\"Laser_C\r\n"
              "\"MNX\"\t1\t\"Laser_D\"\r\n\x1a");
  auto rows = read_printer_list(file);
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 5u);
  EXPECT_EQ((*rows)[0].code, "SKL");
  EXPECT_EQ((*rows)[0].number, 1);
  EXPECT_EQ(std::string(trim((*rows)[0].printer)), "Laser_A");
  // Names come back at the fixed width printer_name_width, which is why the other checks trim
  // them.
  EXPECT_EQ((*rows)[0].printer.size(), printer_name_width);
  EXPECT_EQ(std::string(trim((*rows)[1].printer)), "Laser_B");
  EXPECT_EQ(std::string(trim((*rows)[2].printer)), "");
  EXPECT_EQ((*rows)[3].number, 4);
  EXPECT_EQ(std::string(trim((*rows)[3].printer)), "Laser_C");
  EXPECT_EQ((*rows)[4].code, "MNX");
  EXPECT_FALSE(read_printer_list(env.tmp / "none.csv"));
}

TEST(PrinterList, AskDrukTakesTheFirstLineOfExactlyThatRow) {
  test::test_env env;
  // Blanks around the name go, but the result starts with a space.
  write_bytes(printer_list_path(env.rt),
              "\"SKL\"\t1\t\"  Laser_A  \"\r\n"
              "\"SKL\"\t1\t\"Laser_late\"\r\n"
              "\"SKL\"\t2\t\"\"\r\n"
              "\"SKL\"\t2\t\"Laser_late\"\r\n"
              "\"WKS\"\t1\t\"Bad\"name\"\r\n");
  struct {
    const char* code;
    int number;
    const char* expected;
  } cases[] = {
      {"SKL", 1, " NAME \"Laser_A\""},
      {"SKL", 2, ""},   // the first line for the row has no printer
      {"SKL", 3, ""},   // no line
      {"skl", 1, ""},   // letter case counts
      {"SKLX", 1, ""},  // four characters are another code
      {"WKS", 1, ""},   // a quote in the name would break the print command
  };
  for (const auto& c : cases)
    EXPECT_EQ(ask_druk(env.rt, c.code, c.number), c.expected) << c.code << c.number;
  std::filesystem::remove(printer_list_path(env.rt));
  // A missing file gives the same empty answer as a missing row.
  EXPECT_EQ(ask_druk(env.rt, "SKL", 1), "");
}

TEST(PrinterList, WriteReplacesTheFileWhole) {
  test::test_env env;
  auto file = printer_list_path(env.rt);
  write_bytes(file, "old");
  ASSERT_TRUE(write_printer_list(file, {{"MNX", 4, "X"}}));
  EXPECT_EQ(read_bytes(file), "\"MNX\"\t4\t\"X\"\r\n");
  // The parent directory does not exist, so writing fails and the result carries a message.
  auto written = write_printer_list(env.tmp / "missing" / "list.csv", {{"MNX", 4, "X"}});
  EXPECT_FALSE(written);
  EXPECT_FALSE(written.error().message.empty());
}

}  // namespace
}  // namespace hlv
