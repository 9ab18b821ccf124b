/*
 * Saves variables to a MEM file and loads them back, each test in an environment with its own
 * temporary folder and variables. save_mem picks the variables by a name prefix, and restore_mem
 * tells loaded, missing and failed apart. A load is all or nothing: a file with one bad line
 * changes no variable. A save that fails leaves the earlier file as it was.
 */
#include "family/files/mem_file.h"

#include <gtest/gtest.h>

#include "support/message_matcher.h"
#include "support/test_env.h"

namespace hlv {
namespace {

using test::test_env;

TEST(MemFile, EveryValueRoundTripsExactly) {
  test_env env;
  std::string all_bytes;
  // Starts at 1, so the zero byte is not part of what must round trip.
  for (int c = 1; c < 256; ++c) all_bytes += static_cast<char>(c);
  array tb(14, 2, 0.0);
  tb.at(3, 2) = -1.0;
  tb.at(14, 1) = std::string("a \"b\"\r\n");
  std::vector<named_value> vars = {
      {"t_all", all_bytes},
      {"t_blanks", std::string("  x  ")},
      {"t_empty", std::string()},
      {"t_lines", std::string("Pchła\r\nSzachrajka\n\\x41")},
      {"n_int", 9999.0},
      {"n_frac", 0.1 + 0.2},
      {"n_neg", -1e-300},
      {"n_big", 1.7976931348623157e308},
      {"l_t", true},
      {"l_f", false},
      {"d_day", date{2008, 1, 10}},
      {"d_empty", date{}},
      {"dt", datetime{date{2008, 1, 10}, 14, 5, 33}},
      {"dt_empty", datetime{}},
      {"u_none", std::monostate{}},
      {"tb_wyn", tb},
  };
  for (auto& [n, v] : vars) env.rt.vars().set(n, v);
  // The empty prefix takes in variables whatever their names begin with.
  ASSERT_TRUE(save_mem(env.rt, "ALL", ""));

  test_env other;
  std::filesystem::copy_file(env.tmp / "ALL.MEM", other.tmp / "ALL.MEM");
  ASSERT_EQ(restore_mem(other.rt, "ALL"), mem_load::loaded);
  for (auto& [n, v] : vars) EXPECT_EQ(other.rt.vars().get(n), v) << n;
  EXPECT_TRUE(other.ui.messages().empty());
}

TEST(MemFile, LoadChangesOnlyWhatTheFileHolds) {
  test_env env;
  env.rt.vars().set("con_name", std::string("old"));
  env.rt.vars().set("con_on", 0.0);
  test::write_bytes(env.tmp / "CON_PAR.MEM", "HLV-MEM 1\r\ncon_name C \"ftp.example\"\r\n");
  EXPECT_EQ(restore_mem(env.rt, "CON_PAR"), mem_load::loaded);
  EXPECT_EQ(env.rt.vars().text("con_name"), "ftp.example");
  EXPECT_EQ(env.rt.vars().get("con_on"), value{0.0});
}

TEST(MemFile, SaveWritesOnlyThePrefixAndFindsTheNameInAnyCase) {
  test_env env;
  env.rt.vars().set("dor_i1", std::string("A"));
  env.rt.vars().set("dorx", std::string("B"));
  env.rt.vars().set("con_name", std::string("C"));
  // The file already stands under a lower-case name and with bare line feeds; the save must reuse
  // that name, as a second DOR.MEM beside it would leave two files for one set.
  test::write_bytes(env.tmp / "dor.mem", "HLV-MEM 1\n");
  ASSERT_TRUE(save_mem(env.rt, "DOR", "dor_"));
  EXPECT_FALSE(std::filesystem::exists(env.tmp / "DOR.MEM"));
  // dorx is left out because the prefix includes the underscore.
  EXPECT_EQ(test::read_bytes(env.tmp / "dor.mem"), "HLV-MEM 1\ndor_i1 C \"A\"\n");
}

TEST(MemFile, MissingFileIsSilent) {
  test_env env;
  EXPECT_EQ(restore_mem(env.rt, "NONE"), mem_load::missing);
  EXPECT_TRUE(env.ui.events().empty());
}

TEST(MemFile, DamagedFileKeepsTheDefaultsAndTellsOnce) {
  // Array sizes whose product wraps to 0, too many cells, a zero side; a line of 17 MiB.
  const std::string huge = "HLV-MEM 1\nx C \"" + std::string(17 << 20, 'x') + "\"\n";
  // The second text has a good con_name line before the broken one. con_name must still be the
  // default afterwards, so values can't be set while the file is being read.
  for (const std::string& text :
       {std::string("garbage"), std::string("HLV-MEM 1\ncon_name C \"ok\"\ncon_on N x1\n"),
        std::string("HLV-MEM 1\ntb A 2 2\n N 1\n"), std::string("HLV-MEM 1\nx C \"open\n"),
        std::string("HLV-MEM 1\ntb A 4294967296 4294967296\n N 1\n"),
        std::string("HLV-MEM 1\ntb A 1000001 1\n"), std::string("HLV-MEM 1\ntb A 0 3\n"), huge}) {
    // Cut to 40 characters, or the trace would print the 17 MiB text.
    SCOPED_TRACE(text.substr(0, 40));
    test_env env;
    env.rt.vars().set("con_name", std::string("default"));
    test::write_bytes(env.tmp / "CON_PAR.MEM", text);
    EXPECT_EQ(restore_mem(env.rt, "CON_PAR"), mem_load::failed);
    EXPECT_EQ(env.rt.vars().text("con_name"), "default");
    ASSERT_EQ(env.ui.messages().size(), 1u);
    EXPECT_THAT(env.ui.messages()[0],
                test::is_message({.text = ::testing::HasSubstr("CON_PAR.MEM")}));
  }
}

TEST(MemFile, FailedSaveLeavesTheOldFileWhole) {
  test_env env;
  std::string old = "HLV-MEM 1\ndor_i1 C \"old\"\n";
  test::write_bytes(env.tmp / "DOR.MEM", old);
  // 100000 characters can't fit under the 4096 byte limit set below, so the write fails part way.
  env.rt.vars().set("dor_i1", std::string(100000, 'x'));
  {
    test::file_size_limit full(4096);
    EXPECT_FALSE(save_mem(env.rt, "DOR", "dor_"));
  }
  EXPECT_EQ(test::read_bytes(env.tmp / "DOR.MEM"), old);
  ASSERT_EQ(env.ui.messages().size(), 1u);
  EXPECT_THAT(env.ui.messages()[0], test::is_message({.title = "Nic z tego..."}));
  // No temporary file is left behind.
  int files = 0;
  // Folders in the temporary folder are not counted, only plain files.
  for (auto& e : std::filesystem::directory_iterator(env.tmp.path()))
    if (e.is_regular_file()) ++files;
  EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace hlv
