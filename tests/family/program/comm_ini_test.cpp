/*
 * Runs comm_ini against a fresh environment and checks the variables and main window it leaves
 * behind. Each test first prepares what comm_ini reads, namely the clock, files in the temporary
 * directory or variables already set, then calls it and compares. Together they cover values that
 * depend on the date, defaults, stored MEM files that override them, and installation settings
 * that are converted or filtered on the way in.
 */
#include "family/program/comm_ini.h"

#include <gtest/gtest.h>

#include "family/files/mem_file.h"
#include "family/print/raw_output.h"
#include "support/test_env.h"

namespace hlv {
namespace {

using test::test_env;

// Fixed at noon, so just the calendar day varies between cases.
datetime day(int y, unsigned m, unsigned d) {
  return datetime{date{y, m, d}, 12, 0, 0};
}

// The dates sit on both sides of each change: the rates move from 22, 7, 3 to 23, 8, 5 on 1
// January 2011, and the invoice name loses "VAT" on 1 January 2013. The German rows keep 19 and 7
// in both years, yet their invoice name changes as well.
TEST(CommIni, VatRatesAndInvoiceNameByStartDate) {
  struct row {
    datetime when;
    bool german;
    double a, b, c;
    const char* list;
    const char* invoice;
  } rows[] = {
      {day(2010, 12, 31), false, 22, 7, 3, "22,07,03,00,-1,-2", "Faktura VAT"},
      {day(2011, 1, 1), false, 23, 8, 5, "23,08,05,00,-1,-2", "Faktura VAT"},
      {day(2012, 12, 31), false, 23, 8, 5, "23,08,05,00,-1,-2", "Faktura VAT"},
      {day(2013, 1, 1), false, 23, 8, 5, "23,08,05,00,-1,-2", "Faktura"},
      {day(2008, 1, 10), true, 19, 7, 0, "19,07,00,-1,-2", "Faktura VAT"},
      {day(2026, 12, 22), true, 19, 7, 0, "19,07,00,-1,-2", "Faktura"},
  };
  for (const auto& r : rows) {
    test_env env(r.when);
    // An empty file is enough, as its presence alone selects the German rates. It must exist
    // before comm_ini runs; glob_lang stays "PL" all the same.
    if (r.german) test::write_bytes(env.tmp / "LANG.GER", "");
    comm_ini(env.rt);
    const auto& v = env.rt.vars();
    EXPECT_EQ(v.number("glob_vat_a"), r.a) << dtoc(r.when.day());
    EXPECT_EQ(v.number("glob_vat_b"), r.b);
    EXPECT_EQ(v.number("glob_vat_c"), r.c);
    EXPECT_EQ(v.text("glob_vat_lista"), r.list);
    EXPECT_EQ(v.text("fk_naz"), r.invoice);
    EXPECT_EQ(v.text("glob_lang"), "PL");
    EXPECT_EQ(v.date("glob_dzis"), r.when.day());
  }
}

TEST(CommIni, TabKurIsWrittenOnlyWhenAbsent) {
  test_env env;
  comm_ini(env.rt);
  ASSERT_TRUE(std::filesystem::exists(env.tmp / "TAB_KUR.MEM"));
  test_env again;
  std::filesystem::copy_file(env.tmp / "TAB_KUR.MEM", again.tmp / "TAB_KUR.MEM");
  again.rt.vars().set("tabk_b2", std::string("Bank X"));
  save_mem(again.rt, "TAB_KUR", "tabk_");
  // Taken after save_mem and before comm_ini, so an equal time afterwards shows that the existing
  // file was not written again.
  auto before = std::filesystem::last_write_time(again.tmp / "TAB_KUR.MEM");
  comm_ini(again.rt);
  EXPECT_EQ(again.rt.vars().text("tabk_b1"), "NBP");
  EXPECT_EQ(again.rt.vars().text("tabk_b2"), "Bank X");
  EXPECT_EQ(again.rt.vars().text("tabk_b3"), "Bank nr 3");
  EXPECT_EQ(std::filesystem::last_write_time(again.tmp / "TAB_KUR.MEM"), before);
  EXPECT_EQ(env.rt.vars().text("tabk_b2"), "Bank nr 2");
}

TEST(CommIni, StoredFilesReplaceTheDefaults) {
  test_env env;
  test::write_bytes(env.tmp / "VERSION.MEM",
                    "HLV-MEM 1\nver_nr C \"v.2.00\"\nver_dat C \"2009.05.01\"\n");
  test::write_bytes(env.tmp / "SCR.MEM",
                    "HLV-MEM 1\nscr_h N 300\nscr_w N 900\nscr_t N 50\nscr_l N 40\n");
  test::write_bytes(env.tmp / "KONTO.MEM", "HLV-MEM 1\nkk_numer C \"1234567890123\"\n");
  // Set beforehand to show that the value from VERSION.MEM wins over one already in memory.
  env.rt.vars().set("ver_nr", std::string("v.1.03"));
  comm_ini(env.rt);
  const auto& v = env.rt.vars();
  EXPECT_EQ(v.text("ver_nr"), "v.2.00");
  EXPECT_FALSE(v.logical("first"));
  EXPECT_EQ(v.text("kk_numer"), "1234567890123");
  // KONTO.MEM holds kk_numer alone, so this one keeps its default of 40 blanks.
  EXPECT_EQ(v.text("kk_regon"), std::string(40, ' '));
  const auto& w = *env.ui.main_window();
  // The stored top of 50 is raised to 100, while left, height and width are taken as stored.
  EXPECT_EQ(w.top, 100);  // never above 100
  EXPECT_EQ(w.left, 40);
  EXPECT_EQ(w.height, 300);
  EXPECT_EQ(w.width, 900);
  EXPECT_EQ(w.min_height, 10);
  EXPECT_EQ(w.min_width, 450);
}

TEST(CommIni, DefaultsWithoutAnyFile) {
  test_env env;
  comm_ini(env.rt);
  const auto& v = env.rt.vars();
  EXPECT_TRUE(v.logical("first"));
  EXPECT_EQ(v.text("glob_open"), "SELECT");
  EXPECT_EQ(v.text("err_info"), "");
  // Text defaults can be blanks of a fixed length, so an unset value is not always an empty
  // string.
  EXPECT_EQ(v.text("kk_numer"), std::string(13, ' '));
  EXPECT_EQ(v.text("akt_list"), "    ");
  EXPECT_EQ(v.text("op_kat8"), "sprzedaż ");
  EXPECT_EQ(v.text("kt_kat15"), "podziękowanie za zakup");
  EXPECT_EQ(v.text("nzw_11"), "");
  EXPECT_EQ(v.text("pd_tppl"), "L");
  EXPECT_EQ(as_number(env.rt.vars().cell("s_win", 10)), 163);  // Ł
  EXPECT_EQ(as_number(env.rt.vars().cell("col_sort", 1, 2)), 204);
  EXPECT_EQ(as_text(env.rt.vars().cell("vat_stopka", 10, 1)), "");
  const auto& w = *env.ui.main_window();
  EXPECT_EQ(w.top, 100);
  EXPECT_EQ(w.left, 20);
  EXPECT_EQ(w.height, 60);
  EXPECT_EQ(w.width, 750);
  // With no header lines, the two separating blanks are all that remains in the second pair of
  // brackets.
  EXPECT_EQ(w.caption, "(Halvik-HLV_K22 v.1.08f) (  )");
}

TEST(CommIni, HeaderLinesAreConvertedFromCodePage852AndTrimmed) {
  test_env env;
  // "Łódź" in code page 852: Ł 157, ó 162, d, ź 171.
  std::string lodz = {char(157), char(162), 'd', char(171)};
  // The city is stored as code page 852 bytes with a blank in front, so one value tests both
  // conversion and trimming. The empty line_adr2 leaves two blanks between name and city in the
  // caption.
  test::write_bytes(
      env.tmp / "HLV_INST.MEM",
      "HLV-MEM 1\nline_adr1 C \"  Auto Serwis  \"\nline_adr2 C \"\"\nline_adr3 C \" " + lodz +
          "\"\ninst_host C \"www.example.pl\"\ncon_pwd C \"x\"\n");
  comm_ini(env.rt);
  EXPECT_EQ(env.rt.vars().text("line_adr1"), "Auto Serwis");
  EXPECT_EQ(env.rt.vars().text("line_adr3"), "Łódź");
  EXPECT_EQ(env.rt.vars().text("inst_host"), "www.example.pl");
  EXPECT_FALSE(env.rt.vars().has("con_pwd"));  // only the installation's own names are taken
  EXPECT_EQ(family_caption(env.rt), "(Halvik-HLV_K22 v.1.08f) (Auto Serwis  Łódź)");
}

TEST(CommIni, TheDevicesOfThePortsAreTheInstallations) {
  test_env env;
  // Names match in either letter case, both in the file and in the port_device call, and blanks
  // around a path are removed. A name counts only with a port number, so dev_comx and dev_lpt are
  // not taken over.
  test::write_bytes(env.tmp / "HLV_INST.MEM",
                    "HLV-MEM 1\ndev_com1 C \" /dev/ttyUSB0 \"\nDEV_LPT2 C \"/dev/usb/lp0\"\n"
                    "dev_comx C \"/tmp/x\"\ndev_lpt C \"/tmp/y\"\n");
  comm_ini(env.rt);
  EXPECT_EQ(port_device(env.rt, "COM1"), "/dev/ttyUSB0");
  EXPECT_EQ(port_device(env.rt, "lpt2"), "/dev/usb/lp0");
  EXPECT_EQ(port_device(env.rt, "LPT1"), "/dev/lp0");  // not set: the default
  EXPECT_FALSE(env.rt.vars().has("dev_comx"));
  EXPECT_FALSE(env.rt.vars().has("dev_lpt"));
}

}  // namespace
}  // namespace hlv
