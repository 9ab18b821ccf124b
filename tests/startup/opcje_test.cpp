/*
 * Drives the options screen object without a window: a test builds an opcje over the fixture's
 * runtime, fills its fields through the setters, and then saves, cancels or tests the connection.
 * The same settings can live in three places, and the checks tell them apart: the fields of the
 * object, the variables of the runtime, and the files DOR.MEM and CON_PAR.MEM in the temporary
 * folder. Opening goes from files to variables to fields, and saving goes back the other way.
 * Messages are recorded by env.ui, so a silent outcome can be checked as well.
 */
#include "startup/opcje.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "family/files/mem_file.h"
#include "family/files/secret.h"
#include "support/message_matcher.h"
#include "support/test_env.h"
#include "workshop/advisors.h"
#include "workshop/connection.h"

namespace hlv {
namespace {

namespace fs = std::filesystem;
using code = opcje::code;

// A runtime as start-up leaves it: every setting created with its default.
struct Options : ::testing::Test {
  // gtest builds a new fixture object for each test, so variables and recorded messages never
  // carry over.
  test::test_env env;
  void SetUp() override {
    // Creating the settings sets variables only. The cancel test relies on this when it finds
    // neither file on disk afterwards.
    create_advisors(env.rt);
    create_connection(env.rt);
  }
};

// No file exists yet, so opening has to fall back on the created defaults without a message; the
// empty event list at the end checks that.
TEST_F(Options, OpeningWithoutFilesShowsTheDefaults) {
  opcje o(env.rt);
  EXPECT_EQ(opcje::texts().title, "Parametry pracy modułu aktywnego przyjęcia klienta");
  EXPECT_EQ(o.first_name(3), "Pchła");
  EXPECT_EQ(o.last_name(3), "Szachrajka");
  EXPECT_EQ(o.code_text(3, code::advisor), "3");
  // Slots run from 1 to 12. Those from 4 on have no default advisor, and an unset code reads "0",
  // not an empty text.
  for (int n = 4; n <= 12; ++n) {
    EXPECT_EQ(o.first_name(n), "");
    EXPECT_EQ(o.code_text(n, code::employee), "0");
    EXPECT_EQ(o.code_text(n, code::advisor), "0");
  }
  EXPECT_EQ(o.status(), "wciśnij 'test połączenia' żeby sprawdzić");
  EXPECT_FALSE(o.ftp_on() || o.share_on() || o.full_screen());
  EXPECT_FALSE(o.closed());
  EXPECT_TRUE(env.ui.events().empty());
}

TEST_F(Options, OpeningLoadsBothFilesAgain) {
  set_advisor(env.rt, 5, {"Jan", "Nowak", 15, 25});
  // Set directly in the variables and then saved, so the file is in place before the screen is
  // first opened.
  env.rt.vars().set("con_pwd", std::string("tajne"));
  ASSERT_TRUE(save_advisors(env.rt));
  ASSERT_TRUE(save_connection(env.rt));
  // The run's variables drift away from the files; opening reads the files anew.
  set_advisor(env.rt, 5, {"X", "Y", 0, 0});
  env.rt.vars().set("con_pwd", std::string("other"));
  // Added to the file as raw lines because ticking cannot produce this state: each service box
  // clears the other.
  test::write_bytes(env.tmp / "CON_PAR.MEM", test::read_bytes(env.tmp / "CON_PAR.MEM") +
                                                 "con_on N 1\ncon_lok N 1\ncon_full C \"T\"\n");
  opcje o(env.rt);
  EXPECT_EQ(o.first_name(5), "Jan");
  EXPECT_EQ(o.code_text(5, code::employee), "15");
  // Opening refreshes the runtime's variables too, not just the fields of the screen.
  EXPECT_EQ(advisor(env.rt, 5).first_name, "Jan");
  EXPECT_EQ(o.password(), "tajne");
  // One asterisk for each of the five letters of "tajne".
  EXPECT_EQ(o.password_shown(), "*****");
  // Both switches on in the file: both boxes ticked, and saving untouched keeps them so.
  EXPECT_TRUE(o.ftp_on());
  EXPECT_TRUE(o.share_on());
  EXPECT_TRUE(o.full_screen());
  o.save();
  EXPECT_EQ(env.rt.vars().number("con_on"), 1);
  EXPECT_EQ(env.rt.vars().number("con_lok"), 1);
}

TEST_F(Options, CodeFieldsTakeFourDigitsAndTextFieldsTheirWidth) {
  opcje o(env.rt);
  struct row {
    const char* typed;
    bool taken;
    const char* shown;
  } rows[] = {{"9999", true, "9999"}, {"12345", false, "9999"}, {"12a", false, "9999"},
              {"-1", false, "9999"},  {" 7 ", true, "7"},       {"", true, "0"},
              {"0042", true, "42"}};
  // All rows go to the same field in turn, so a refused entry must show the value before it:
  // "12345" has five digits and leaves "9999". Blanks around a number are dropped, an empty entry
  // counts as 0, and "0042" comes back as "42".
  for (const auto& r : rows) {
    EXPECT_EQ(o.set_code(1, code::advisor, r.typed), r.taken) << r.typed;
    EXPECT_EQ(o.code_text(1, code::advisor), r.shown) << r.typed;
  }
  EXPECT_EQ(o.code_text(1, code::employee), "1");  // the other column untouched
  // Text that is too long is cut, not refused as a code is. The letters are plain ASCII, so size()
  // in bytes equals the number of characters.
  o.set_first_name(2, std::string(50, 'a'));
  EXPECT_EQ(o.first_name(2).size(), opcje::name_width);
  o.set_server(std::string(250, 's'));
  EXPECT_EQ(o.server().size(), 200u);
  // One past the last slot: a bad slot number throws, unlike bad typing, which only returns false.
  EXPECT_THROW(o.set_last_name(13, "x"), std::out_of_range);
}

// Ticking one service box unticks the other, yet both may be off. The full-screen box stands
// apart: ticking it leaves the FTP box as it was.
TEST_F(Options, ServiceBoxesExcludeEachOther) {
  opcje o(env.rt);
  o.tick_ftp(true);
  o.tick_share(true);
  EXPECT_FALSE(o.ftp_on());
  EXPECT_TRUE(o.share_on());
  o.tick_ftp(true);
  EXPECT_TRUE(o.ftp_on());
  EXPECT_FALSE(o.share_on());
  o.tick_full_screen(true);
  EXPECT_TRUE(o.ftp_on());
  EXPECT_TRUE(o.full_screen());
  o.tick_ftp(false);
  EXPECT_FALSE(o.ftp_on() || o.share_on());
}

TEST_F(Options, SaveKeepsWhatIsTypedAndProtectsThePassword) {
  opcje o(env.rt);
  // The blanks around the name are kept as typed, as the check on the variable shows.
  o.set_first_name(1, " Anna ");
  o.set_code(1, code::employee, "0");  // both codes 0: the slot goes inactive
  o.set_code(1, code::advisor, "0");
  o.set_first_name(12, "Żaneta");
  o.set_code(12, code::employee, "77");
  o.set_code(12, code::advisor, "9999");
  // Kept with its blanks when saved; only the connection test has to cope with them.
  o.set_server(" ftp.warsztat.pl ");
  o.set_user("serwis");
  o.set_password("Hasło tajne 1");
  o.set_server_folder("/zlecenia/");
  o.set_share_folder("\\\\serwer\\wymiana");
  o.tick_share(true);
  o.tick_full_screen(true);
  o.save();
  EXPECT_TRUE(o.closed());
  EXPECT_THAT(env.ui.messages(),
              testing::ElementsAre(test::is_message(
                  {.text = "Parametry bazy zleceń oraz lista doradców zostały zapamiętane...",
                   .title = "Gotowe...",
                   .timeout_ms = 4000})));

  // The run's variables hold the new values at once, for the board.
  const auto& v = env.rt.vars();
  EXPECT_EQ(advisor(env.rt, 1).first_name, " Anna ");
  EXPECT_FALSE(advisor(env.rt, 1).active());
  EXPECT_EQ(advisor(env.rt, 12).advisor.number(), 9999);
  EXPECT_EQ(v.text("con_name"), " ftp.warsztat.pl ");
  EXPECT_EQ(v.text("con_pwd"), "Hasło tajne 1");
  EXPECT_EQ(v.number("con_on"), 0);
  EXPECT_EQ(v.number("con_lok"), 1);
  // This switch is stored as the text "T", while con_on and con_lok are the numbers 0 and 1.
  EXPECT_EQ(v.text("con_full"), "T");

  // On disk the password is protected, and a fresh start reads it all back.
  std::string file = test::read_bytes(env.tmp / "CON_PAR.MEM");
  // "tajne" is a part of the typed password, so finding it would mean that the plain text had
  // reached the disk.
  EXPECT_EQ(file.find("tajne"), std::string::npos);
  EXPECT_NE(file.find(std::string(protected_mark)), std::string::npos);
  test::test_env next;
  // The second runtime needs the same family folder, since the key that protects the password is
  // kept there; without it the copied CON_PAR.MEM could not give the password back.
  next.rt.set_family_folder(env.rt.family_folder());
  fs::copy_file(env.tmp / "CON_PAR.MEM", next.tmp / "CON_PAR.MEM");
  fs::copy_file(env.tmp / "DOR.MEM", next.tmp / "DOR.MEM");
  create_advisors(next.rt);
  create_connection(next.rt);
  opcje again(next.rt);
  EXPECT_EQ(again.password(), "Hasło tajne 1");
  EXPECT_EQ(again.first_name(12), "Żaneta");
  EXPECT_EQ(again.share_folder(), "\\\\serwer\\wymiana");
  EXPECT_TRUE(again.share_on());
}

// Typed values stay in the object until save, so cancelling has nothing to write and the variables
// still hold the defaults.
TEST_F(Options, CancelLeavesFilesAndVariablesAsLoaded) {
  opcje o(env.rt);
  o.set_first_name(1, "Changed");
  o.set_server("ftp.x");
  o.cancel();
  EXPECT_TRUE(o.closed());
  EXPECT_FALSE(fs::exists(env.tmp / "DOR.MEM"));
  EXPECT_FALSE(fs::exists(env.tmp / "CON_PAR.MEM"));
  EXPECT_EQ(advisor(env.rt, 1).first_name, "Czerwony");
  EXPECT_EQ(env.rt.vars().text("con_name"), "");
  EXPECT_TRUE(env.ui.events().empty());
}

TEST_F(Options, SaveThatCannotWriteKeepsTheScreenOpen) {
  // Gives DOR.MEM a known content, so that the failed save can be shown to leave it byte for byte
  // as it was.
  ASSERT_TRUE(save_advisors(env.rt));
  std::string before = test::read_bytes(env.tmp / "DOR.MEM");
  opcje o(env.rt);
  o.set_first_name(1, std::string(40, 'x'));
  {
    // The limit ends with the block, so the checks below run under normal conditions. Sixteen
    // bytes are too few for the advisors.
    test::file_size_limit full(16);
    o.save();
  }
  EXPECT_FALSE(o.closed());
  EXPECT_EQ(test::read_bytes(env.tmp / "DOR.MEM"), before);
  EXPECT_THAT(env.ui.messages(), testing::Each(test::is_message({.title = "Nic z tego..."})));
  // Each also holds for an empty list, so this count is what proves that the user was told.
  EXPECT_GE(env.ui.messages().size(), 1u);
  // Giving up then leaves the run as it was loaded.
  o.cancel();
  EXPECT_EQ(advisor(env.rt, 1).first_name, "Czerwony");
}

TEST_F(Options, SaveWritesBothFilesOrNeither) {
  ASSERT_TRUE(save_advisors(env.rt));
  const std::string dor_before = test::read_bytes(env.tmp / "DOR.MEM");
  // A family folder that cannot be made: the key that protects passwords is out of reach.
  test::write_bytes(env.tmp / "plik", "x");
  // "plik" is a plain file, so no folder can be created below it.
  env.rt.set_family_folder(env.tmp / "plik/family");
  {
    opcje o(env.rt);
    o.set_first_name(1, "Nowy");
    // The password is what makes this save fail, as protecting it needs the key.
    o.set_password("tajne");
    o.save();
    EXPECT_FALSE(o.closed());
    // The new name must not reach DOR.MEM, although only the connection file has a problem here.
    EXPECT_EQ(test::read_bytes(env.tmp / "DOR.MEM"), dor_before);
    EXPECT_FALSE(fs::exists(env.tmp / "CON_PAR.MEM"));
    // Giving up shows what is in force, which is what the files hold.
    o.cancel();
    EXPECT_EQ(advisor(env.rt, 1).first_name, "Czerwony");
    EXPECT_EQ(env.rt.vars().text("con_pwd"), "");
  }
  // Without a password there is nothing to protect, and both files are written.
  env.ui.clear();
  // The family folder is still out of reach; leaving the password empty is the only thing that
  // lets this save through.
  opcje o(env.rt);
  o.set_first_name(1, "Nowy");
  o.set_server("ftp.example");
  o.save();
  EXPECT_TRUE(o.closed());
  EXPECT_THAT(env.ui.messages().at(0), test::is_message({.title = "Gotowe..."}));
  // Back to the defaults first, so that the values checked below can only come from the files.
  create_advisors(env.rt);
  create_connection(env.rt);
  load_advisors(env.rt);
  load_connection(env.rt);
  EXPECT_EQ(advisor(env.rt, 1).first_name, "Nowy");
  EXPECT_EQ(env.rt.vars().text("con_name"), "ftp.example");
}

// A server name of blanks alone counts as missing. The status text stays at its first value, which
// shows that no attempt was started.
TEST_F(Options, TestWithoutServerNameAsksForIt) {
  opcje o(env.rt);
  o.set_server("   ");
  o.test_connection();
  EXPECT_THAT(env.ui.messages(),
              testing::ElementsAre(
                  test::is_message({.text = "Musisz najpierw zdefiniować parametry serwera FTP...",
                                    .title = "Nic z tego...",
                                    .timeout_ms = 4000})));
  EXPECT_EQ(o.status(), "wciśnij 'test połączenia' żeby sprawdzić");
}

}  // namespace
}  // namespace hlv
