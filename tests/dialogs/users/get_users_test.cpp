// The user register on a real user table: the general password, the list, adding, editing,
// clearing a password, blocking, the workshop's advisor numbers and the report.
#include "dialogs/users/get_users.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dialogs/signin/get_user.h"
#include "dialogs/signin/password.h"
#include "family/files/mem_file.h"
#include "support/message_matcher.h"
#include "support/signin_env.h"

namespace hlv {
namespace {

using test::is_message;
namespace fs = std::filesystem;

// Keeps a copy of each report and help key, so a test can check them after the call. Printing also
// changes the process's current folder, which lets HelpAndReport see whether print() puts it back.
struct recording_screens : users_screens {
  void open_get_users(get_users&) override {}
  void print_dr_kody(const dr_kody_report& r) override {
    reports.push_back(r);
    fs::current_path(fs::temp_directory_path());  // as a print dialog may leave it
  }
  void open_help(std::string_view key) override { help.emplace_back(key); }
  std::vector<dr_kody_report> reports;
  std::vector<std::string> help;
};

// A module folder with three users whose states the tests rely on: ADAM has rights and a password,
// BOLO is blocked through his rights field, and CEZA has no password yet. They are added with BOLO
// before ADAM, so file order differs from the identifier order the list must show.
struct register_env : test::signin_env {
  explicit register_env(std::string module = "WKS", bool with_password = true)
      : signin_env(module) {
    rt.vars().set("letters",
                  std::string("1234567890qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM"));
    if (with_password) {
      // Saved as a hash, since the register does not accept the plain text. opened() types "ab12"
      // by default, so most tests also rely on letter case not mattering.
      EXPECT_TRUE(save_mem_values(rt, "HLV_INST.MEM", {{"inst_haslo", *hash_password("AB12")}}));
    }
    add({{"BOLO", "Bolesław", "Zięba", "x", "BLOKADA"},
         {"ADAM", "Adam", "Nowak", "tajne", "A,D"},
         {"CEZA", "Cezary", "Pusty", "", "S"}});
  }
  // The register opened and the general password given.
  get_users& opened(std::string_view general = "ab12", std::string text = "WKS") {
    // A second call destroys the earlier register before making the new one, so a reference
    // returned by the first call must not be used afterwards.
    dialog.emplace(rt, std::move(text));
    dialog->set_screens(&screens);
    dialog->open();
    dialog->set_general(general);
    dialog->leave_general();
    return *dialog;
  }
  // Gives the row to pass to select_row, or -1 when the login is not listed. Look it up again
  // after a change, since adding a user may move the rows.
  int row_of(std::string_view login) {
    for (std::size_t i = 0; i < dialog->rows().size(); ++i)
      if (dialog->rows()[i].login == login) return static_cast<int>(i);
    return -1;
  }
  // Signs in through the real dialog on the same runtime, so a success also writes the user's
  // sign-in time. The repeat box is not filled, so this suits only users who already have a
  // password.
  bool signs_in(std::string_view login, std::string_view pass) {
    get_user d(rt);
    d.open();
    d.set_login(login);
    d.set_password(pass);
    d.confirm();
    return d.signed_in();
  }
  recording_screens screens;
  std::optional<get_users> dialog;
};

TEST(GetUsers, GeneralPasswordOpensTheRegisterOrClosesIt) {
  struct general_case {
    const char* typed;
    bool opens;
  };
  // "AB1" is one character short and "AB13" differs in the last one: the whole password has to
  // match, not just its beginning.
  for (const general_case c :
       {general_case{"ab12", true}, {"AB12", true}, {"AB1", false}, {"AB13", false}, {"", false}}) {
    SCOPED_TRACE(c.typed);
    register_env env;
    get_users d(env.rt, "WKS");
    d.set_screens(&env.screens);
    d.open();
    EXPECT_EQ(d.caption(), "Definiowanie listy użytkowników systemu WKS");
    // Nothing but the prompt is there before the password.
    EXPECT_TRUE(d.rows().empty());
    EXPECT_FALSE(d.print_shown());
    // Adding is asked for before the password is given and must do nothing, so the boxes stay
    // locked.
    d.add_new();
    EXPECT_FALSE(d.boxes_editable());
    d.set_general(c.typed);
    d.leave_general();
    EXPECT_FALSE(d.general_editable());
    // A wrong password closes the register at once without a message; the right one fills the list
    // with the three users. Either way the password box is locked afterwards, so there is a single
    // try.
    EXPECT_EQ(d.closed(), !c.opens);
    EXPECT_EQ(d.print_shown(), c.opens);
    EXPECT_EQ(d.rows().size(), c.opens ? 3u : 0u);
    EXPECT_TRUE(env.ui.messages().empty());
  }
}

TEST(GetUsers, GeneralPasswordMustBeSetAsAHash) {
  for (int how = 0; how < 2; ++how) {
    register_env env("WKS", false);
    if (how == 1) {
      ASSERT_TRUE(save_mem_values(env.rt, "HLV_INST.MEM", {{"inst_haslo", std::string("AB12")}}));
    }
    EXPECT_TRUE(env.opened().closed());
    ASSERT_EQ(env.ui.messages().size(), 1u);
    EXPECT_THAT(env.ui.messages()[0], is_message({.text = ::testing::HasSubstr("HLV_INST.MEM")}));
  }
}

TEST(GetUsers, RefusesWithoutTheTableFileOrWhenItCannotBeOpened) {
  {
    test::signin_env env;
    // With the file gone the register closes straight from open(), before any password is asked
    // for.
    fs::remove(env.rt.tables().table_path(kody_name));
    get_users d(env.rt, "WKS");
    d.open();
    EXPECT_TRUE(d.closed());
    EXPECT_THAT(env.ui.messages().at(0),
                is_message({.text = "Skorzystaj z opcji 'weryfikacja struktur', baza danych nie "
                                    "została zbudowana...",
                            .title = "Folder roboczy: " + env.tmp.path().string(),
                            .timeout_ms = 5000}));
  }
  {
    test::signin_env env;
    // The file exists but its content is no table. Unlike the missing file, this leaves the
    // register open after open() and sets a 600 ms closing delay instead.
    test::write_bytes(env.rt.tables().table_path(kody_name), std::string(3000, 'x'));
    get_users d(env.rt, "WKS");
    d.open();
    EXPECT_FALSE(d.closed());
    EXPECT_EQ(d.close_delay_ms(), 600);
    EXPECT_THAT(env.ui.messages().at(0),
                is_message({.text = "Nie udało się otworzyć pliku haseł w lokalizacji: " +
                                    env.tmp.path().string(),
                            .title = "Nic z tego...",
                            .timeout_ms = 4000}));
  }
}

TEST(GetUsers, OpensBrowsingWithEmptyBoxes) {
  register_env env;
  get_users& d = env.opened();
  // stat_kor is "N" both while browsing and while adding; only edit() turns it to "K".
  EXPECT_EQ(env.rt.vars().text("stat_kor"), "N");
  EXPECT_EQ(d.value("kod"), "");
  // Browsing shows "0" here, while a new user starts with "1", so this also tells the two states
  // apart.
  EXPECT_EQ(d.value("kasa"), "0");
  EXPECT_EQ(d.value("folder"), "c:\\");
  EXPECT_EQ(d.value("lang"), "PL");
  EXPECT_FALSE(d.boxes_editable());
  EXPECT_TRUE(d.can_add());
  EXPECT_FALSE(d.can_edit());
  EXPECT_FALSE(d.can_save());
  EXPECT_FALSE(d.can_clear_password());
  EXPECT_EQ(d.password_label(), "");
  ASSERT_EQ(d.rows().size(), 3u);
  EXPECT_EQ(d.rows()[0].login, "ADAM");  // identifier order
  // The list adds the suffix to the last name of a user whose rights are BLOKADA.
  EXPECT_EQ(d.rows()[1].last_name, "Zięba  -  blokada");
  EXPECT_TRUE(d.rows()[1].blocked);
  EXPECT_FALSE(d.rows()[0].blocked);
  EXPECT_EQ(d.list_headings().back(), "Wer.");
}

TEST(GetUsers, SelectingARowShowsTheUser) {
  register_env env;
  get_users& d = env.opened();
  d.select_row(env.row_of("ADAM"));
  EXPECT_EQ(d.name_label(), "Adam Nowak");
  EXPECT_EQ(d.login_label(), "ostatnie logowanie: brak danych");
  EXPECT_EQ(d.password_label(), "ma swoje hasło");
  EXPECT_TRUE(d.can_clear_password());
  EXPECT_TRUE(d.can_edit());
  EXPECT_TRUE(d.can_block());
  EXPECT_EQ(d.value("acc_mod"), "A,D");
  // The sign-in happens while the register is open. Its time shows once ADAM is selected again, so
  // the label follows the table and not what was read at the first selection.
  ASSERT_TRUE(env.signs_in("ADAM", "tajne"));
  d.select_row(env.row_of("CEZA"));
  EXPECT_EQ(d.password_label(), "nie ma hasła");
  EXPECT_FALSE(d.can_clear_password());
  d.select_row(env.row_of("ADAM"));
  EXPECT_EQ(d.login_label(), "ostatnie logowanie: 2026.12.22 09:30:00");
}

// One round of the test below: in the given module, typed goes into the box named field, and
// stored is expected in the column stored_field. The two names differ where box and column do, as
// with magazyn, which module QRB keeps in katalog.
struct save_case {
  const char* module;
  const char* field;
  const char* typed;
  const char* stored_field;
  const char* stored;
};

TEST(GetUsers, NewUserIsStoredAsTheModuleKeepsIt) {
  // A folder with a blank in it, or an empty one, falls back to "c:\", and the unknown language
  // "xx" to "PL". For lokal, "a-1" loses its dash and becomes "A1", and "k9zz" is cut to three
  // characters, "K9Z". Letters of lang, lokal and fak_dop are stored as capitals.
  const save_case cases[] = {
      {"WKS", "folder", "c:\\a b", "folder", "c:\\"},
      {"WKS", "folder", "", "folder", "c:\\"},
      {"WKS", "folder", "/srv/ewa", "folder", "/srv/ewa"},
      {"WKS", "lang", "xx", "lang", "PL"},
      {"SKL", "lang", "de", "lang", "DE"},
      {"DLR", "lokal", "a-1", "lokal", "A1"},
      {"DLR", "lokal", "k9zz", "lokal", "K9Z"},
      {"QRB", "magazyn", "000,002", "katalog", "000,002"},
      {"ZLT", "etat", "75", "etat", "75"},
      {"WKS", "nr_dor", "12", "nr_dor", "12"},
      {"MNX", "fak_dop", "f01", "fak_dop", "F01"},
      {"KPT", "lang", "DE", "lang", ""},  // a module without languages leaves it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.module) + " " + c.field + " " + c.typed);
    // A fresh folder for each round, because a second EWA would be refused as an existing
    // identifier.
    register_env env(c.module);
    get_users& d = env.opened("AB12", c.module);
    d.add_new();
    EXPECT_EQ(env.rt.vars().text("stat_kor"), "N");
    // The identifier box starts as four blanks, not empty; saving it like that is refused, as the
    // next test shows for blanks.
    EXPECT_EQ(d.value("kod"), "    ");
    EXPECT_EQ(d.value("kasa"), "1");
    EXPECT_EQ(d.value("etat"), "100");
    EXPECT_EQ(d.focus(), get_users::control::login);
    // The identifier is typed first, because typing it can refill the other boxes with an existing
    // user's data or a new user's values.
    d.type("kod", "ewa");
    d.type("imie", "Ewa");
    d.type(c.field, c.typed);
    d.save();
    EXPECT_TRUE(env.ui.messages().empty());
    EXPECT_FALSE(d.can_save());
    EXPECT_EQ(env.stored("EWA", "imie"), "Ewa");
    EXPECT_EQ(env.stored("EWA", c.stored_field), c.stored);
    EXPECT_EQ(env.stored("EWA", "kasa"), "1");
    EXPECT_EQ(d.rows().size(), 4u);
    // Three users and the new one make four rows, and the list stands on the new one wherever the
    // order puts it.
    EXPECT_EQ(d.rows()[static_cast<std::size_t>(d.current_row())].login, "EWA");
  }
}

TEST(GetUsers, ExistingOrEmptyIdentifierIsRefusedAndNothingWritten) {
  // "adam" collides with ADAM, since letter case does not matter. Blanks and an empty identifier
  // are refused with the same message.
  for (const char* login : {"adam", "  ", ""}) {
    SCOPED_TRACE(login);
    register_env env;
    get_users& d = env.opened();
    d.add_new();
    d.type("kod", login);
    if (std::string(login) == "adam") {
      EXPECT_EQ(d.value("imie"), "Adam");  // that user's data shows
      EXPECT_EQ(d.value("acc_mod"), "A,D");
    }
    d.type("imie", "Inny");
    d.save();
    EXPECT_THAT(env.ui.messages().at(0), is_message({.text = "Wciśnij ENTER...",
                                                     .title = "Podałeś istniejący identyfikator...",
                                                     .timeout_ms = 0}));
    // The boxes showed Adam's data when "Inny" was typed over his first name, so a save that
    // slipped through would have changed his record.
    EXPECT_EQ(env.stored("ADAM", "imie"), "Adam");
    EXPECT_EQ(d.rows().size(), 3u);
  }
}

TEST(GetUsers, TypingAnUnknownIdentifierShowsANewUsersValues) {
  register_env env;
  get_users& d = env.opened();
  d.add_new();
  d.type("kod", "ADA");
  EXPECT_EQ(d.value("imie"), "");
  EXPECT_EQ(d.value("kasa"), "1");
  EXPECT_EQ(d.value("folder"), "c:\\");
  // One more letter turns the unknown ADA into the existing ADAM, and the boxes switch from a new
  // user's values to his.
  d.type("kod", "ADAM");
  EXPECT_EQ(d.value("nazwisko"), "Nowak");
}

TEST(GetUsers, EditingWritesTheSelectedRecordButNeverItsIdentifier) {
  register_env env;
  get_users& d = env.opened();
  d.select_row(env.row_of("ADAM"));
  // edit() works on the selected row, so the selection has to come first. Focus then goes to the
  // first name, whereas adding starts at the identifier.
  d.edit();
  EXPECT_EQ(env.rt.vars().text("stat_kor"), "K");
  EXPECT_EQ(d.focus(), get_users::control::first_name);
  EXPECT_TRUE(d.box_editable("nr_dor"));
  EXPECT_FALSE(d.box_editable("etat"));  // the staff module's alone
  d.type("nazwisko", "Nowicki");
  d.type("nr_dor", "7");
  d.save();
  EXPECT_EQ(env.stored("ADAM", "nazwisko"), "Nowicki");
  // stored() prints numbers with %g, so a numeric 7 reads back as "7" without decimals.
  EXPECT_EQ(env.stored("ADAM", "nr_dor"), "7");
  EXPECT_EQ(env.stored("ADAM", "pasword"), "tajne");  // untouched
  EXPECT_TRUE(env.ui.messages().empty());
}

TEST(GetUsers, ClearedPasswordIsChosenAgainAtTheNextSignIn) {
  register_env env;
  get_users& d = env.opened();
  d.select_row(env.row_of("ADAM"));
  d.clear_password();
  EXPECT_EQ(d.password_label(), "nie ma hasła");
  EXPECT_FALSE(d.can_clear_password());
  EXPECT_EQ(env.stored("ADAM", "pasword"), "");
  get_user s(env.rt);
  s.open();
  s.set_login("ADAM");
  s.set_password("nowe");
  s.confirm();
  // A first password must be typed twice, so one confirm only brings up the repeat box and the
  // dialog stays open.
  EXPECT_TRUE(s.repeat_shown());
  EXPECT_FALSE(s.closed());
}

TEST(GetUsers, BlockedUserIsShownDarkerAndRefusedAtSignIn) {
  register_env env;
  get_users& d = env.opened();
  d.select_row(env.row_of("ADAM"));
  d.block();
  // Blocking overwrites the rights, here "A,D", with BLOKADA. The old rights are not kept in that
  // field, so unblocking means typing rights anew.
  EXPECT_EQ(d.value("acc_mod"), "BLOKADA");
  EXPECT_EQ(env.stored("ADAM", "acc_mod"), "BLOKADA");
  const user_row& row = d.rows()[static_cast<std::size_t>(env.row_of("ADAM"))];
  EXPECT_TRUE(row.blocked);
  EXPECT_EQ(row.last_name, "Nowak  -  blokada");
  EXPECT_FALSE(env.signs_in("ADAM", "tajne"));
  // Unblocked by editing the rights.
  d.select_row(env.row_of("ADAM"));
  d.edit();
  d.type("acc_mod", "a");
  d.save();
  // The password was never touched by blocking, so "tajne" works again once the rights are no
  // longer BLOKADA.
  EXPECT_TRUE(env.signs_in("ADAM", "tajne"));
}

TEST(GetUsers, WorkshopTakesAdvisorNumbersFromStaffNumbersOnce) {
  for (const char* module : {"WKS", "SKL"}) {
    SCOPED_TRACE(module);
    register_env env(module);
    {
      // Written by a separate runtime that ends with this block, so the number is in the file
      // before the register opens.
      test::signin_env::other_rt o(env);
      table* t = o.rt.tables().open(kody_name, {});
      ASSERT_TRUE(find_user(*t, "ADAM"));
      ASSERT_TRUE(t->replace("nr_prac", 15.0));
    }
    env.opened("AB12", module);
    bool workshop = std::string(module) == "WKS";
    // In WKS the 15 moves from nr_prac to nr_dor and leaves 0 behind; in SKL both fields stay as
    // they were.
    EXPECT_EQ(env.stored("ADAM", "nr_dor"), workshop ? "15" : "0");
    EXPECT_EQ(env.stored("ADAM", "nr_prac"), workshop ? "0" : "15");
    if (!workshop) continue;
    // An advisor number is there now: a new staff number stays as it is.
    {
      test::signin_env::other_rt o(env);
      table* t = o.rt.tables().open(kody_name, {});
      ASSERT_TRUE(find_user(*t, "CEZA"));
      ASSERT_TRUE(t->replace("nr_prac", 4.0));
    }
    // Closes this runtime's tables so that the next opened() starts from the file. ADAM's advisor
    // number 15 is enough to stop the transfer for everyone, so CEZA keeps staff number 4.
    env.rt.tables().close_all();
    env.opened();
    EXPECT_EQ(env.stored("CEZA", "nr_prac"), "4");
    EXPECT_EQ(env.stored("CEZA", "nr_dor"), "0");
  }
}

TEST(GetUsers, FirstRecordWithoutIdentifierIsDropped) {
  register_env env;
  // Appended last in the file, but an empty identifier sorts before ADAM, which makes it the first
  // record in identifier order.
  env.add({{"", "Pusty", "Rekord", "", ""}});
  get_users& d = env.opened();
  EXPECT_EQ(d.rows().size(), 3u);
  EXPECT_EQ(d.rows()[0].login, "ADAM");
}

TEST(GetUsers, HelpAndReport) {
  register_env env;
  // Gives ADAM the sign-in time that the report is expected to show below.
  ASSERT_TRUE(env.signs_in("ADAM", "tajne"));
  env.rt.tables().close_all();
  get_users& d = env.opened("AB12", "");
  d.help();
  EXPECT_THAT(env.screens.help, ::testing::ElementsAre("HASLA"));
  // Remembered because the recording screen moves to the temporary folder while printing, and
  // print() has to come back from there.
  fs::path before = fs::current_path();
  d.print();
  EXPECT_EQ(fs::current_path(), before);
  ASSERT_EQ(env.screens.reports.size(), 1u);
  const dr_kody_report& r = env.screens.reports[0];
  EXPECT_EQ(r.title, "Lista użytkowników systemu WKS");  // the module's own code
  ASSERT_EQ(r.rows.size(), 3u);
  EXPECT_EQ(r.rows[0][1], "ADAM");
  EXPECT_EQ(r.rows[0][8], "2026.12.22 09:30:00");
  EXPECT_EQ(r.rows[2][9], "brak");
  // The blocked one is BOLO, the only user whose rights are BLOKADA.
  EXPECT_EQ(r.footer, "Razem użytkowników: 3, zablokowanych: 1");
  env.rt.tables().close_all();
  // A text given by the caller wins over the module code WKS, shortened to three letters: "SKLEP"
  // becomes "SKL".
  env.opened("AB12", "SKLEP");
  EXPECT_EQ(env.dialog->report_module(), "SKL");
}

}  // namespace
}  // namespace hlv
