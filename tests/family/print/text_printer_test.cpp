/*
 * Checks a print run from its start to its output on each route. sprawdz_druk picks the target
 * from pri_prn and opens the run, ldr adds lines in the code set of pd_tppl, and stop_druk
 * delivers the result to a report, a device or a queue. A scripted port stands in for the print
 * dialog and the report window, and messages land in the test environment. Fiscal collection and
 * label printing go past this sequence and have their own cases.
 */
#include "family/print/text_printer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "family/print/print_run.h"
#include "family/print/raw_output.h"
#include "support/message_matcher.h"
#include "support/scripted_print_port.h"
#include "support/test_env.h"

namespace hlv {
namespace {

using test::read_bytes;
using test::write_bytes;

// Type A is the plain printer with empty control texts, so expected bytes hold just the lines
// themselves unless a test picks another type.
struct TextPrinter : ::testing::Test {
  TextPrinter() {
    env.rt.printing().set_port(&port);
    auto& v = env.rt.vars();
    v.set("pri_prt", std::string("A"));
    v.set("pd_tppl", std::string("W"));
    v.set("fisk_ek", false);
  }
  test::test_env env;
  test::scripted_print_port port;
};

TEST_F(TextPrinter, ReportFileIsWrittenWholeWhenTheRunEndsAndThenShown) {
  auto& v = env.rt.vars();
  v.set("pri_prn", std::string("0"));
  v.set("pd_tppl", std::string("L"));
  write_bytes(env.tmp / "RAPORT.TXT", "earlier report");
  ASSERT_TRUE(sprawdz_druk(env.rt));
  ldr(env.rt, "Zażółć");
  ldr(env.rt);
  print_line line;
  // The number ends at column 12 counted from zero: 1,234.50 has eight characters, so five blanks
  // come before it.
  dr_liczba(line, 1234.5, "999,999.99", 12);
  ldr(env.rt, line);
  // Nothing half-written while the run goes on.
  EXPECT_EQ(read_bytes(env.tmp / "RAPORT.TXT"), "earlier report");
  stop_druk(env.rt);
  // "L" is code page 852: ż ó ł ć are A7 A2 88 86 there.
  const std::string expected = "Za\xbe\xa2\x88\x86\r\n\r\n     1,234.50\r\n";
  EXPECT_EQ(read_bytes(env.tmp / "RAPORT.TXT"), expected);
  ASSERT_EQ(port.windows.size(), 1u);
  EXPECT_EQ(port.windows[0].title, "RAPORT.TXT");
  EXPECT_EQ(port.windows[0].code_set, "L");
  EXPECT_EQ(port.windows[0].bytes, expected);
  EXPECT_FALSE(env.rt.printing().active());
}

TEST_F(TextPrinter, FiscalCollectionGathersLinesInsteadOfPrinting) {
  auto& v = env.rt.vars();
  v.set("fisk_ek", true);
  v.set("pd_tppl", std::string("Q"));  // no code set: plain letters
  v.set("glob_line", std::string("A\r\n"));
  // No run is opened here: with fisk_ek set, ldr appends the converted line and its CR LF to
  // glob_line. The unknown code set Q also comes back as N in pd_tppl.
  ldr(env.rt, "Łódź");
  EXPECT_EQ(v.text("glob_line"), "A\r\nLodz\r\n");
  EXPECT_EQ(v.text("pd_tppl"), "N");
}

TEST_F(TextPrinter, PrintDialogRouteAsksForAPrinterAndCancellingPrintsNothing) {
  env.rt.vars().set("pri_prn", std::string("W"));
  // No choice was lined up, which the scripted port plays as a cancelled dialog, so no run becomes
  // active.
  EXPECT_FALSE(sprawdz_druk(env.rt));
  EXPECT_FALSE(env.rt.printing().active());
  port.choose_next("Laser_A");
  ASSERT_TRUE(sprawdz_druk(env.rt));
  EXPECT_EQ(env.rt.printing().job().target, print_target::queue);
  EXPECT_EQ(env.rt.printing().job().queue, "Laser_A");
  EXPECT_THAT(port.asked, ::testing::Each(print_port::purpose::print));
  // The queue job is replaced by a default one instead of being ended with stop_druk.
  env.rt.printing().begin({});
}

TEST_F(TextPrinter, PortRouteWritesToTheDeviceOfTheSettingWhenItIsReady) {
  auto& v = env.rt.vars();
  // An ordinary file plays the device. pri_prn "2" selects dev_lpt2, and the file is created first
  // because a path that does not exist makes sprawdz_druk refuse, as the end of this test shows.
  const auto device = env.tmp / "lp1";
  write_bytes(device, "");
  v.set("dev_lpt2", device.string());
  v.set("pri_prn", std::string("2"));
  v.set("pri_prt", std::string("E"));
  ASSERT_TRUE(sprawdz_druk(env.rt));
  ldr(env.rt, v.text("n1") + "Suma" + v.text("n0"));
  ldr(env.rt, v.text("wysuw"));
  stop_druk(env.rt);
  EXPECT_EQ(read_bytes(device),
            "\x1b"
            "E\x1bGSuma\x1b"
            "F\x1bH\r\n\f\r\n");
  EXPECT_TRUE(port.windows.empty());

  v.set("dev_lpt2", (env.tmp / "no_such_port").string());
  EXPECT_FALSE(sprawdz_druk(env.rt));
  EXPECT_FALSE(env.rt.printing().active());
}

TEST_F(TextPrinter, PortNamesMapToDeviceSettingsOrTheirDefaults) {
  auto& v = env.rt.vars();
  // Without a dev_ setting a known port falls back to its Linux device, in either letter case. A
  // name that is no known port, like COMX, becomes a path in the working folder.
  EXPECT_EQ(port_device(env.rt, "LPT1"), "/dev/lp0");
  EXPECT_EQ(port_device(env.rt, "com2"), "/dev/ttyS1");
  v.set("dev_com1", std::string("/dev/ttyUSB0"));
  EXPECT_EQ(port_device(env.rt, "COM1"), "/dev/ttyUSB0");
  EXPECT_EQ(port_device(env.rt, "COMX"), env.tmp / "COMX");
}

TEST_F(TextPrinter, FailedOutputIsToldAndLeavesTheOldReport) {
  auto& v = env.rt.vars();
  v.set("pri_prn", std::string("0"));
  // A folder cannot be replaced by a plain file, so the output fails whatever rights the test runs
  // with. The failure shows after stop_druk, and no report window opens.
  std::filesystem::create_directory(env.tmp / "RAPORT.TXT");  // a folder where the file goes
  ASSERT_TRUE(sprawdz_druk(env.rt));
  ldr(env.rt, "x");
  stop_druk(env.rt);
  ASSERT_EQ(env.ui.messages().size(), 1u);
  EXPECT_THAT(env.ui.messages()[0], test::is_message({.title = "Nic z tego..."}));
  EXPECT_TRUE(port.windows.empty());
}

// The log path travels to the label program through the environment, which belongs to the whole
// process; the destructor clears it so that later tests do not inherit it.
struct LabelPrinter : TextPrinter {
  LabelPrinter() {
    ::setenv("HLV_LABEL_LOG", (env.tmp / "label.log").c_str(), 1);
    write_bytes(env.tmp / "etykieta.txt", "KOD;123\n");
  }
  ~LabelPrinter() override { ::unsetenv("HLV_LABEL_LOG"); }
};

TEST_F(LabelPrinter, RunsTheProgramWithEachArgumentWholeAndDeletesTheData) {
  auto& v = env.rt.vars();
  // HLV_TEST_DATA must be set for this test, since a std::string cannot be built from a null
  // pointer.
  v.set("std_lab_pth", std::string(std::getenv("HLV_TEST_DATA")) + "/print");
  v.set("std_lab_drk", std::string("DYMO \"Label\"; rm -rf x"));
  EXPECT_TRUE(dymo_lab_dr(env.rt, "99012", "etykieta.txt"));
  // The log holds the argument count, the three arguments on a line each, and then the data. The
  // printer name arrives as one argument with its blanks, quotes and semicolon, so no shell has
  // split it.
  EXPECT_EQ(read_bytes(env.tmp / "label.log"), "3\n99012\n" + (env.tmp / "etykieta.txt").string() +
                                                   "\nDYMO \"Label\"; rm -rf x\nKOD;123\n");
  EXPECT_FALSE(std::filesystem::exists(env.tmp / "etykieta.txt"));
}

TEST_F(LabelPrinter, WithoutTheProgramTheDataIsDeletedAllTheSame) {
  env.rt.vars().set("std_lab_pth", env.tmp.path().string());
  // A missing program still counts as success and raises no message; the data goes so that it does
  // not stay behind.
  EXPECT_TRUE(dymo_lab_dr(env.rt, "99012", "etykieta.txt"));
  EXPECT_FALSE(std::filesystem::exists(env.tmp / "etykieta.txt"));
  EXPECT_FALSE(std::filesystem::exists(env.tmp / "label.log"));
  EXPECT_TRUE(env.ui.messages().empty());
}

}  // namespace
}  // namespace hlv
