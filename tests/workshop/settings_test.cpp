/*
 * Checks how advisor slots and connection settings pass between the run's variables and the files
 * DOR.MEM and CON_PAR.MEM. The usual order is create, which sets the defaults, then load, which
 * lays the file's values over them, then save. The tests write files by hand to feed in partial,
 * out of range or unprotected values, and copy files into a second test_env to see what another
 * run makes of them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "family/files/mem_file.h"
#include "family/files/secret.h"
#include "support/message_matcher.h"
#include "support/test_env.h"
#include "workshop/advisors.h"
#include "workshop/connection.h"

namespace hlv {
namespace {

using test::test_env;

TEST(Advisors, DefaultsPartialFileAndFolderNames) {
  test_env env;
  create_advisors(env.rt);
  load_advisors(env.rt);  // no DOR.MEM
  EXPECT_EQ(advisor(env.rt, 2).first_name, "Lisek");
  EXPECT_EQ(advisor(env.rt, 2).last_name, "Chytrusek");
  EXPECT_TRUE(advisor(env.rt, 3).active());
  // Slots 1 to 3 have default names, while 4 to 12 start empty and not active.
  for (int n = 4; n <= 12; ++n) {
    EXPECT_FALSE(advisor(env.rt, n).active());
    EXPECT_EQ(advisor(env.rt, n).first_name, "");
  }
  // Names only two of slot 2's variables, so the first name and advisor code change and the last
  // name must stay at its default.
  test::write_bytes(env.tmp / "DOR.MEM", "HLV-MEM 1\ndor_i2 C \"Jan\"\ndor_d2 N 12\n");
  create_advisors(env.rt);
  load_advisors(env.rt);
  EXPECT_EQ(advisor(env.rt, 2).first_name, "Jan");
  EXPECT_EQ(advisor(env.rt, 2).last_name, "Chytrusek");
  EXPECT_EQ(advisor(env.rt, 2).advisor.number(), 12);
  // The code is padded with zeros to six digits: 12 gives 000012.
  EXPECT_EQ(advisor_folder_name(12), "doks_000012");
  EXPECT_EQ(advisor_folder_name(9999), "doks_009999");
}

// Codes that do not fit their six digits are not set: no slot opens with them, no folder or
// record is named after them, and one message says which slots had them.
TEST(Advisors, CodesOutsideTheirDigitsAreNotSet) {
  test_env env;
  create_advisors(env.rt);
  test::write_bytes(env.tmp / "DOR.MEM",
                    "HLV-MEM 1\ndor_p1 N 1e300\ndor_d2 N nan\ndor_p3 N -5\ndor_d3 N inf\n"
                    "dor_p4 N 999999\ndor_d4 N 1000000\ndor_p5 N 7\ndor_d5 N 12\n"
                    "dor_d7 N 12.5\n");
  load_advisors(env.rt);
  // A slot needs both codes to be active. Slot 1 keeps its default advisor code 1 but has employee
  // 0; slot 4 has employee 999999, the largest that fits, but its advisor code 1000000 is one too
  // many.
  for (int n : {1, 2, 3, 4}) EXPECT_FALSE(advisor(env.rt, n).active()) << n;
  EXPECT_EQ(advisor(env.rt, 1).employee, 0);
  EXPECT_EQ(advisor(env.rt, 1).advisor.number(), 1);
  EXPECT_EQ(advisor(env.rt, 2).advisor.number(), 0);
  EXPECT_EQ(advisor(env.rt, 4).employee, 999999);
  EXPECT_EQ(advisor(env.rt, 5).advisor.number(), 12);
  ASSERT_EQ(env.ui.messages().size(), 1u);
  // 12.5 is refused as a whole, not rounded to 12 or 13.
  EXPECT_EQ(advisor(env.rt, 7).advisor.number(), 0);
  // Slot 3 has two bad codes but is named once, and slot 5, with 7 and 12, is not named.
  EXPECT_THAT(env.ui.messages()[0],
              test::is_message({.text = ::testing::HasSubstr("(doradcy: 1, 2, 3, 4, 7)")}));

  // Set in the run by other means, the same codes read as not set.
  env.rt.vars().set("dor_d6", std::nan(""));
  // No load follows, so it is advisor() itself that has to turn such values into 0; the check at
  // loading does not cover them.
  env.rt.vars().set("dor_p6", 1e300);
  EXPECT_EQ(advisor(env.rt, 6).advisor.number(), 0);
  EXPECT_EQ(advisor(env.rt, 6).employee, 0);
}

TEST(Advisors, SaveWritesAllFortyEightVariables) {
  test_env env;
  create_advisors(env.rt);
  // Quotes and a line break are the characters that could break a format of quoted values on
  // separate lines, so they must come back unchanged.
  set_advisor(env.rt, 12, {"Ala \"Ola\"", "Żółć\r\n", 9999, 5});
  ASSERT_TRUE(save_advisors(env.rt));
  std::vector<named_value> vars;
  ASSERT_EQ(read_mem(env.rt, "DOR", vars), mem_load::loaded);
  // Twelve slots with four variables each, two names and two codes. Slots that were never set are
  // written too.
  EXPECT_EQ(vars.size(), 48u);
  // A second env has none of the first one's variables, so what it shows can only come from the
  // copied file.
  test_env other;
  std::filesystem::copy_file(env.tmp / "DOR.MEM", other.tmp / "DOR.MEM");
  create_advisors(other.rt);
  load_advisors(other.rt);
  EXPECT_EQ(advisor(other.rt, 12).first_name, "Ala \"Ola\"");
  EXPECT_EQ(advisor(other.rt, 12).last_name, "Żółć\r\n");
  EXPECT_EQ(advisor(other.rt, 12).employee, 9999);
}

TEST(Connection, PartialFileChangesOnlyWhatItHolds) {
  test_env env;
  create_connection(env.rt);
  test::write_bytes(env.tmp / "CON_PAR.MEM", "HLV-MEM 1\ncon_name C \"ftp.warsztat.pl\"\n");
  load_connection(env.rt);
  const auto& v = env.rt.vars();
  EXPECT_EQ(v.text("con_name"), "ftp.warsztat.pl");
  EXPECT_EQ(v.number("con_on"), 0);
  EXPECT_EQ(v.text("con_full"), "N");
  EXPECT_EQ(v.text("con_odz"), "0");
  EXPECT_EQ(v.number("con_int"), 24);
  EXPECT_EQ(v.number("con_int_z"), 24);
  EXPECT_EQ(v.text("con_typ"), "S");
  EXPECT_FALSE(full_screen(env.rt));
  // The mark is compared exactly: a small t does not switch full screen on.
  env.rt.vars().set("con_full", std::string("t"));
  EXPECT_FALSE(full_screen(env.rt));
  env.rt.vars().set("con_full", std::string("T"));
  EXPECT_TRUE(full_screen(env.rt));
}

TEST(Connection, TheViewReadsAndWritesTheNamesTheFileHolds) {
  test_env env;
  create_connection(env.rt);
  test::write_bytes(env.tmp / "CON_PAR.MEM",
                    "HLV-MEM 1\ncon_name C \" ftp.warsztat.pl \"\ncon_uid C \"jan\"\n"
                    "con_fol C \"/zlecenia/\"\ncon_pth C \"/mnt/biuro\"\ncon_on N 1\n"
                    "con_lok N 2\ncon_full C \"T\"\n");
  load_connection(env.rt);
  connection_settings c = connection(env.rt);
  EXPECT_EQ(c.server, " ftp.warsztat.pl ");  // as typed: the routing trims
  EXPECT_EQ(c.user, "jan");
  EXPECT_EQ(c.server_folder, "/zlecenia/");
  EXPECT_EQ(c.share_folder, "/mnt/biuro");
  EXPECT_TRUE(c.ftp_on);
  EXPECT_FALSE(c.share_on);  // only 1 switches it on
  EXPECT_TRUE(c.full_screen());

  // Taken before the change, for the undo below: it holds con_on as 1 and an empty password.
  variable_group before = connection_snapshot(env.rt);
  c.password = "tajne";
  c.ftp_on = false;
  c.full_mark = "N";
  set_connection(env.rt, c);
  EXPECT_EQ(env.rt.vars().text("con_pwd"), "tajne");
  EXPECT_EQ(env.rt.vars().number("con_on"), 0);
  // The file had 2 here. It was read as off, and writing the settings back stores plain 0, so the
  // odd value does not survive a round through connection_settings.
  EXPECT_EQ(env.rt.vars().number("con_lok"), 0);
  EXPECT_EQ(env.rt.vars().text("con_full"), "N");
  // Saved before the undo, so from here the file holds the new settings while the run goes back to
  // the old ones. That is how the load further down can show that its values come from the file.
  ASSERT_TRUE(save_connection(env.rt));

  // Undo: what was set goes back, and a variable added since is gone.
  env.rt.vars().set("con_extra", std::string("x"));
  restore_connection(env.rt, before);
  EXPECT_FALSE(env.rt.vars().has("con_extra"));
  EXPECT_EQ(connection(env.rt).password, "");
  EXPECT_TRUE(connection(env.rt).ftp_on);

  create_connection(env.rt);
  load_connection(env.rt);
  connection_settings back = connection(env.rt);
  EXPECT_EQ(back.server, c.server);
  EXPECT_EQ(back.password, "tajne");
  EXPECT_FALSE(back.ftp_on);
  EXPECT_FALSE(back.full_screen());
}

TEST(Connection, PasswordsAreWrittenProtectedAndReadBack) {
  test_env env;
  create_connection(env.rt);
  env.rt.vars().set("con_pwd", std::string("sekret1"));
  env.rt.vars().set("con_pwd_z", std::string("sekret2"));
  env.rt.vars().set("con_skl", 7.0);  // carried through although no screen shows it
  ASSERT_TRUE(save_connection(env.rt));
  std::string file = test::read_bytes(env.tmp / "CON_PAR.MEM");
  // Both passwords begin with "sekret", so this one search covers the two of them.
  EXPECT_EQ(file.find("sekret"), std::string::npos);
  EXPECT_NE(file.find(std::string(protected_mark)), std::string::npos);
  EXPECT_EQ(env.rt.vars().text("con_pwd"), "sekret1");  // the run keeps the clear value

  // Created anew so that the passwords checked next have to be read back from their protected
  // form.
  create_connection(env.rt);
  load_connection(env.rt);
  EXPECT_EQ(env.rt.vars().text("con_pwd"), "sekret1");
  EXPECT_EQ(env.rt.vars().text("con_pwd_z"), "sekret2");
  EXPECT_EQ(env.rt.vars().number("con_skl"), 7);
}

TEST(Connection, ClearPasswordFromAnOlderFileIsTakenAndProtectedAtTheNextSave) {
  test_env env;
  create_connection(env.rt);
  test::write_bytes(env.tmp / "CON_PAR.MEM",
                    "HLV-MEM 1\ncon_pwd C \"jawne\"\ncon_on N 1\ncon_lok N 1\n");
  load_connection(env.rt);
  EXPECT_EQ(env.rt.vars().text("con_pwd"), "jawne");
  // A password without the protected mark is taken as it stands, and the user is not told.
  EXPECT_TRUE(env.ui.messages().empty());
  ASSERT_TRUE(save_connection(env.rt));
  EXPECT_EQ(test::read_bytes(env.tmp / "CON_PAR.MEM").find("jawne"), std::string::npos);
}

TEST(Connection, PasswordOfAnotherUserIsDroppedWithAMessage) {
  test_env env;
  create_connection(env.rt);
  env.rt.vars().set("con_pwd", std::string("sekret"));
  ASSERT_TRUE(save_connection(env.rt));
  // Plays the other user: the file is copied unchanged, but what protected the password in the
  // first env does not open it here. The password ends up empty rather than as unreadable text.
  test_env stranger;
  std::filesystem::copy_file(env.tmp / "CON_PAR.MEM", stranger.tmp / "CON_PAR.MEM");
  create_connection(stranger.rt);
  load_connection(stranger.rt);
  EXPECT_EQ(stranger.rt.vars().text("con_pwd"), "");
  ASSERT_EQ(stranger.ui.messages().size(), 1u);
}

TEST(Connection, FailedSaveKeepsTheOldFile) {
  test_env env;
  create_connection(env.rt);
  ASSERT_TRUE(save_connection(env.rt));
  std::string old = test::read_bytes(env.tmp / "CON_PAR.MEM");
  // The name alone is longer than the limit of 100 set below, so the new file cannot be written in
  // full.
  env.rt.vars().set("con_name", std::string(200, 'n'));
  {
    // The limit lasts as long as this object, so the block ends it before the file is read again.
    test::file_size_limit full(100);
    EXPECT_FALSE(save_connection(env.rt));
  }
  // Byte for byte the old file: a save that wrote straight over it would have left it cut short.
  EXPECT_EQ(test::read_bytes(env.tmp / "CON_PAR.MEM"), old);
}

}  // namespace
}  // namespace hlv
