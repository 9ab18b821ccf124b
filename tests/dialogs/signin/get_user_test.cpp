// The sign-in against a real user table: every outcome of confirming, the first password,
// the per-module variables, the remembered login of the day and the input it must refuse.
#include "dialogs/signin/get_user.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dialogs/signin/password.h"
#include "dialogs/signin/remembered_signin.h"
#include "dialogs/signin/signed_user.h"
#include "family/files/mem_file.h"
#include "family/files/secret.h"
#include "support/message_matcher.h"
#include "support/signin_env.h"

namespace hlv {
namespace {

using test::is_message;
using test::signin_env;
namespace fs = std::filesystem;

const char* const wrong_text = "Wiesz co... włamywaczu? ...spadaj! :)";
const char* const blocked_text = "Twój identyfikator został zablokowany przez administratora...";

// Each user leads the sign-in down another path: a password in clear, a blocked status, no
// password yet, and a password already stored as a hash.
struct users_env : signin_env {
  users_env() {
    add({{"ADAM", "Adam", "Nowak", "tajne", "A,D"},
         {"BOLO", "Bolesław", "Zięba", "x", "BLOKADA"},
         {"CEZA", "Cezary", "Pusty", "", "S"},
         {"DARK", "Dariusz", "Kot", *hash_password("kot"), "Z"}});
  }
  // A dialog opened, the boxes filled as typed, confirmed.
  get_user& attempt(std::string_view login, std::string_view pass, std::string_view again = {}) {
    // Every attempt builds a new dialog in place of the last one, so a reference from an earlier
    // attempt must not be used after this. The table and the variables carry over, which is how a
    // second attempt sees what the first one stored.
    dialog.emplace(rt);
    dialog->open();
    dialog->set_login(login);
    dialog->leave_login();
    dialog->set_password(pass);
    dialog->set_repeat(again);
    // Leaving the login box already closes the dialog for a blocked user, so there may be nothing
    // left to confirm.
    if (!dialog->closed()) dialog->confirm();
    return *dialog;
  }
  // As a member of the derived struct it is destroyed before the runtime of the base, which it was
  // built on.
  std::optional<get_user> dialog;
};

// Signed in and closed are separate results: a wrong password closes the dialog without signing
// in, while an unknown identifier leaves it open.
struct outcome_case {
  const char* login;
  const char* pass;
  bool signed_in, closed;
  const char* title;  // of the one message, or nullptr
  const char* has_user;
};

TEST(GetUser, ConfirmingEndsAsThePasswordAndTheIdentifierSay) {
  // Two titles differ only in their dots: "Nic z tego..." belongs to a blocked user and "Nic z
  // tego" to a box left empty.
  const outcome_case cases[] = {
      {"adam", "TAJNE", true, true, nullptr, "ADAM"},     // login upper-cased, case ignored
      {"ADAM", "  tajne ", true, true, nullptr, "ADAM"},  // blanks around ignored
      {"DARK", "Kot", true, true, nullptr, "DARK"},       // the hash form
      {"ADAM", "tajn", false, true, "Błędne hasło...", ""},
      {"DARK", "kotek", false, true, "Błędne hasło...", ""},
      {"BOLO", "x", false, true, "Nic z tego...", ""},
      {"XYZ", "tajne", false, false, nullptr, ""},  // unknown: stays open for another try
      {"", "tajne", false, false, "Nic z tego", ""},
      {"ADAM", "", false, false, "Nic z tego", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.login) + "/" + c.pass);
    // Each case needs its own environment, because a successful sign-in changes the stored
    // password and the variables.
    users_env env;
    // A name from before makes the empty has_user of the failing cases mean something: it must be
    // cleared, not merely left unset.
    env.rt.vars().set("has_user", std::string("PREV"));
    get_user& d = env.attempt(c.login, c.pass);
    EXPECT_EQ(d.signed_in(), c.signed_in);
    EXPECT_EQ(d.closed(), c.closed);
    EXPECT_EQ(env.rt.vars().text("has_user"), c.has_user);
    auto msgs = env.ui.messages();
    if (c.title) {
      ASSERT_EQ(msgs.size(), 1u);
      EXPECT_THAT(msgs[0], is_message({.title = c.title}));
    } else {
      EXPECT_TRUE(msgs.empty());
    }
  }
}

// The whole text, the title and the time limit are compared here, while the other tests name just
// the parts they need. The message for a blocked user goes away after 4000 ms; the other two have
// a limit of 0.
TEST(GetUser, MessagesAreTheFamilysOwn) {
  users_env env;
  env.attempt("BOLO", "x");
  EXPECT_THAT(env.ui.messages().at(0), test::is_message({.text = blocked_text,
                                                         .title = "Nic z tego...",
                                                         .buttons = buttons::ok,
                                                         .timeout_ms = 4000}));
  // Emptying the list keeps at(0) pointing to the message of the next attempt.
  env.ui.clear();
  env.attempt("ADAM", "zle");
  EXPECT_THAT(env.ui.messages().at(0),
              is_message({.text = wrong_text, .title = "Błędne hasło...", .timeout_ms = 0}));
  env.ui.clear();
  env.attempt("", "");
  EXPECT_THAT(env.ui.messages().at(0),
              is_message({.text = "Musisz podać identyfikator i hasło... (jeśli nie znasz, "
                                  "wciśnij ESC)",
                          .title = "Nic z tego",
                          .timeout_ms = 0}));
}

TEST(GetUser, LeavingTheLoginShowsTheNameAndRefusesABlockedUser) {
  users_env env;
  get_user d(env.rt);
  d.open();
  EXPECT_EQ(d.name_label(), "..................");
  EXPECT_EQ(env.rt.vars().text("has_folder"), "c:\\");
  // The box holds four characters and turns them to upper case, so the fifth letter is dropped and
  // "adamx" becomes "ADAM".
  d.set_login("adamx");
  EXPECT_EQ(d.login(), "ADAM");
  d.leave_login();
  EXPECT_EQ(d.name_label(), "Adam Nowak");
  EXPECT_EQ(env.rt.vars().text("has_user"), "");  // nothing is set at this stage
  d.set_login("QQ");
  d.leave_login();
  EXPECT_EQ(d.name_label(), "nieznany użytkownik...");
  EXPECT_FALSE(d.closed());
  // The block takes effect on leaving the box, before a password is asked for. The name is still
  // shown, and the dialog closes without a sign-in.
  d.set_login("bolo");
  d.leave_login();
  EXPECT_EQ(d.name_label(), "Bolesław Zięba");
  EXPECT_TRUE(d.closed());
  EXPECT_FALSE(d.signed_in());
}

TEST(GetUser, UnknownIdentifierEmptiesTheBoxesAndKeepsTheDialog) {
  users_env env;
  // A repeat is typed as well, so that there is something in all three boxes to be emptied.
  get_user& d = env.attempt("NONE", "abc", "abc");
  EXPECT_FALSE(d.closed());
  EXPECT_EQ(d.login(), "");
  EXPECT_EQ(d.password(), "");
  EXPECT_EQ(d.repeat(), "");
  EXPECT_EQ(d.focus(), get_user::control::login);
  EXPECT_EQ(d.name_label(), "nieznany użytkownik...");
  // The same dialog takes another attempt.
  d.set_login("ADAM");
  // leave_login is not called this time, so confirming has to look the user up by itself.
  d.set_password("tajne");
  d.confirm();
  EXPECT_TRUE(d.signed_in());
}

// The first sign-in compares against the clear password and then stores a hash in its place; the
// second goes through that hash. Case and outer blanks must be ignored both times, so the hash has
// to be made from the password in one settled form.
TEST(GetUser, ClearPasswordIsReplacedByItsHashAtTheNextSignIn) {
  users_env env;
  ASSERT_TRUE(env.attempt("ADAM", "TAJNE").signed_in());
  std::string stored = env.stored("ADAM", "pasword");
  EXPECT_EQ(password_form(stored), stored_password::hashed);
  // The hash must not contain the clear password that it replaced.
  EXPECT_EQ(stored.find("tajne"), std::string::npos);
  EXPECT_TRUE(env.attempt("ADAM", "tajne ").signed_in());
  // One changed letter is enough to fail, which shows that the hash is really compared.
  EXPECT_FALSE(env.attempt("ADAM", "tajny").signed_in());
}

TEST(GetUser, FirstPasswordIsAskedTwiceThenStoredAndUsed) {
  users_env env;
  // With no password stored, the first confirm does not sign in. It shows the repeat box and moves
  // the focus there.
  get_user& d = env.attempt("CEZA", "Nowe", "");
  EXPECT_FALSE(d.closed());
  EXPECT_TRUE(d.repeat_shown());
  EXPECT_EQ(d.focus(), get_user::control::repeat);
  d.set_repeat("inne");
  d.confirm();
  EXPECT_FALSE(d.closed());
  // A repeat that does not match is emptied and nothing is stored, while the first box keeps its
  // text, so only the repeat has to be typed again.
  EXPECT_EQ(d.repeat(), "");
  EXPECT_EQ(env.stored("CEZA", "pasword"), "");
  // Without its blanks this is "nowe", which differs from "Nowe" in case. The two boxes are
  // compared more strictly than a sign-in, which ignores case, as the later attempt with "NOWE"
  // shows.
  d.set_repeat(" nowe ");  // compared as typed, but without the blanks around it
  d.confirm();
  EXPECT_FALSE(d.closed());
  d.set_repeat("Nowe");
  d.confirm();
  EXPECT_TRUE(d.signed_in());
  EXPECT_EQ(password_form(env.stored("CEZA", "pasword")), stored_password::hashed);
  EXPECT_TRUE(env.attempt("ceza", "NOWE").signed_in());
  // Once a password is stored, typing another one twice does not replace it; it is simply a wrong
  // password.
  EXPECT_FALSE(env.attempt("ceza", "stare", "stare").signed_in());
}

TEST(GetUser, SuccessWritesTheSignInTimeAndTheModulesValues) {
  users_env env;
  // Has to be set before the attempt, because the sign-in copies it into the logo lines.
  env.rt.vars().set("line_adr1", std::string("Auto-Serwis Demo"));
  ASSERT_TRUE(env.attempt("ADAM", "tajne").signed_in());
  EXPECT_EQ(env.stored_login("ADAM"), env.clk.now());
  auto& v = env.rt.vars();
  EXPECT_EQ(v.text("has_imie"), "Adam");
  EXPECT_EQ(v.text("has_nazwisko"), "Nowak");
  EXPECT_EQ(v.text("has_status"), "A,D");
  EXPECT_EQ(v.number("has_kasa"), 1);  // 0 in the table
  EXPECT_EQ(v.text("has_folder"), "c:\\");
  EXPECT_EQ(v.number("lp_fisk"), 0);
  EXPECT_EQ(v.text("mb_logo1"), "Auto-Serwis Demo");
  EXPECT_EQ(v.text("mb_logo3"), "Auto-Serwis Demo");
}

TEST(GetUser, FailedOrCancelledSignInLeavesNobodySignedIn) {
  for (int how = 0; how < 3; ++how) {
    users_env env;
    // A full sign-in comes first in each round, so that there are values to be cleared. The check
    // of has_status guards this: if it had never been set, finding it empty later would prove
    // nothing.
    ASSERT_TRUE(env.attempt("ADAM", "tajne").signed_in());
    ASSERT_EQ(env.rt.vars().text("has_status"), "A,D");
    if (how == 0) env.attempt("ADAM", "zle");
    if (how == 1) env.attempt("BOLO", "x");
    // Cancelling counts like a failure: the user signed in before does not stay signed in,
    // although no password was tried.
    if (how == 2) {
      get_user d(env.rt);
      d.open();
      d.set_login("ADAM");
      d.cancel();
      EXPECT_TRUE(d.closed());
    }
    EXPECT_EQ(env.rt.vars().text("has_user"), "");
    EXPECT_EQ(env.rt.vars().text("has_status"), "");
    // Zero here is different from the 1 that a signed-in user gets at least, so the desk number
    // alone cannot come from a half-cleared state.
    EXPECT_EQ(env.rt.vars().number("has_kasa"), 0);
    EXPECT_EQ(env.rt.vars().text("has_folder"), "c:\\");
  }
}

// Backspace in an empty box moves forward, from the login to the password and on to confirming.
// Once the repeat box is shown it comes between the last two.
TEST(GetUser, BackspaceInAnEmptyBoxGoesOn) {
  users_env env;
  get_user d(env.rt);
  d.open();
  d.backspace_in_empty(get_user::control::login);
  EXPECT_EQ(d.focus(), get_user::control::password);
  d.backspace_in_empty(get_user::control::password);
  EXPECT_EQ(d.focus(), get_user::control::confirm);
  // This user has no password yet, which is what makes the confirm below show the repeat box.
  d.set_login("CEZA");
  d.set_password("a");
  d.confirm();  // the repeat box is shown now
  d.backspace_in_empty(get_user::control::password);
  EXPECT_EQ(d.focus(), get_user::control::repeat);
}

// --- per-module variables

struct module_case {
  const char* module;
  double has_dor;
  const char* has_magazyn;
  const char* has_lok;
  const char* glob_lang;
  double has_etat;
  const char* has_dop;
  const char* has_wis_pass;
};

// One user has every field filled, so an empty variable means that the module does not take the
// field. The same variable can come from different fields: has_magazyn is "01,02" from magazyn in
// some modules and "000,002" from katalog in others.
TEST(GetUser, EachModuleTakesItsOwnFields) {
  // The sign-in starts from nobody signed in, so what a module does not use is empty; the
  // language is no user variable and stays unless the module takes it.
  const module_case cases[] = {
      // module, nr_dor, magazyn/katalog, lokal, glob_lang, etat, fak_dop, wis password
      {"WKS", 12, "01,02", "", "DE", 0, "", "abc"}, {"SKL", 0, "01,02", "", "DE", 0, "", "abc"},
      {"DLR", 0, "01,02", "K1", "XX", 0, "", ""},   {"QRB", 0, "000,002", "", "XX", 0, "", ""},
      {"HDX", 0, "000,002", "", "XX", 0, "", ""},   {"ZLT", 0, "", "", "XX", 80, "", ""},
      {"MNX", 0, "", "", "XX", 0, "F01", ""},       {"KPT", 0, "", "", "XX", 0, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.module);
    signin_env env(c.module);
    {
      // A second runtime adds the user, and the block ends it before the sign-in opens the same
      // table.
      signin_env::other_rt o(env);
      table* t = o.rt.tables().open(kody_name, {});
      // Some values must change on the way: " K1" loses its blank, the scrambled password arrives
      // in clear where a module uses it, and the folder "a b" is replaced by the default because
      // of the blank inside it.
      ASSERT_TRUE(t->append({{"kod", std::string("EWA")},
                             {"pasword", std::string("e")},
                             {"nr_dor", 12.0},
                             {"magazyn", std::string("01,02")},
                             {"katalog", std::string("000,002")},
                             {"lokal", std::string(" K1")},
                             {"lang", std::string("DE")},
                             {"etat", 80.0},
                             {"fak_dop", std::string("F01")},
                             {"wis_user", std::string(" ewa ")},
                             {"wis_pass", crypt_wis("abc")},
                             {"folder", std::string("a b")}}));
    }
    auto& v = env.rt.vars();
    // Modules that do not use nr_dor must show 0 rather than this 7, so the old value has to be
    // cleared first. The language set next is treated the other way and must survive as XX unless
    // the module takes DE.
    v.set("has_dor", 7.0);  // a user signed in before
    v.set("glob_lang", std::string("XX"));
    get_user d(env.rt);
    d.open();
    d.set_login("ewa");
    d.set_password("E");
    d.confirm();
    ASSERT_TRUE(d.signed_in());
    EXPECT_EQ(v.number("has_dor"), c.has_dor);
    EXPECT_EQ(v.text("has_magazyn"), c.has_magazyn);
    EXPECT_EQ(v.text("has_lok"), c.has_lok);
    EXPECT_EQ(v.text("glob_lang"), c.glob_lang);
    EXPECT_EQ(v.number("has_etat"), c.has_etat);
    EXPECT_EQ(v.text("has_dop"), c.has_dop);
    EXPECT_EQ(v.text("has_wis_pass"), c.has_wis_pass);
    EXPECT_EQ(v.text("has_folder"), "c:\\");  // a folder with a blank
  }
}

TEST(GetUser, ScramblingOfTheOutsidePassword) {
  // Each character moves up by its position counted from 1: a + 1 is b, b + 2 is d and c + 3 is f.
  EXPECT_EQ(crypt_wis("abc"), "bdf");
  EXPECT_EQ(decrypt_wis("bdf"), "abc");
  EXPECT_EQ(crypt_wis(""), "");
  EXPECT_EQ(decrypt_wis(""), "");
  // Outer blanks are removed before the positions are counted, so a is still the first character
  // and the result is the same as for "ab".
  EXPECT_EQ(crypt_wis("  ab "), "bd");
  // Codes wrap within 1..255 and every byte comes back.
  std::string all;
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  // Trimming reaches only the ends, so with an x on each side the blank in the middle has to
  // survive. The string is 257 characters long, which also takes the positions past 255.
  all = "x" + all + "x";
  EXPECT_EQ(decrypt_wis(crypt_wis(all)), all);
  // 255 + 1 wraps to 1 and not to 0, so no zero byte appears in the scrambled text.
  EXPECT_EQ(crypt_wis("\xff"), "\x01");
}

// --- the remembered login of the day

struct remembered_env : users_env {
  // The folder is what turns remembering on. It is not made by the sign-in, so users_env alone
  // leaves nothing behind.
  remembered_env() { fs::create_directories(signin_logs_folder(rt)); }
  fs::path file() const { return remembered_signin_file(rt); }
};

TEST(GetUser, RememberedLoginIsWrittenProtectedAndPrefillsTheNextDialog) {
  remembered_env env;
  // A file from the day before the test's date; a successful sign-in removes it and writes the one
  // for 20261222.
  test::write_bytes(signin_logs_folder(env.rt) / "20261221.has", "HLV-MEM 1\n");
  ASSERT_TRUE(env.attempt("adam", " tajne").signed_in());
  EXPECT_EQ(env.file().filename(), "20261222.has");
  EXPECT_FALSE(fs::exists(signin_logs_folder(env.rt) / "20261221.has"));  // older ones go
  std::string bytes = test::read_bytes(env.file());
  // The password must not be readable in the file, and the mark shows that it was stored in its
  // protected form.
  EXPECT_EQ(bytes.find("tajne"), std::string::npos);
  EXPECT_NE(bytes.find(protected_mark), std::string::npos);

  get_user d(env.rt);
  d.open();
  EXPECT_EQ(d.login(), "ADAM");
  // The password was typed with a leading blank and comes back without it. The repeat box is
  // filled too, so the dialog can be confirmed with nothing typed.
  EXPECT_EQ(d.password(), "tajne");
  EXPECT_EQ(d.repeat(), "tajne");
  d.confirm();
  ASSERT_TRUE(d.signed_in());
  // The same login again leaves the file as it was (a rewrite would protect anew).
  EXPECT_EQ(test::read_bytes(env.file()), bytes);
}

TEST(GetUser, WrongPasswordForgetsTheRememberedLogin) {
  remembered_env env;
  ASSERT_TRUE(env.attempt("ADAM", "tajne").signed_in());
  ASSERT_TRUE(fs::exists(env.file()));
  // The user is the remembered one but the password is wrong, so the file has to go; otherwise the
  // next dialog would still be filled from it.
  env.attempt("ADAM", "zle");
  EXPECT_FALSE(fs::exists(env.file()));
}

TEST(GetUser, NothingIsRememberedWithoutTheLogsFolder) {
  users_env env;
  ASSERT_TRUE(env.attempt("ADAM", "tajne").signed_in());
  // The sign-in succeeds without the folder and must not create it.
  EXPECT_FALSE(fs::exists(signin_logs_folder(env.rt)));
}

TEST(GetUser, RememberedFirstPasswordIsStoredWithoutTheRepeat) {
  remembered_env env;
  // Writes a remembered password in clear, which must still be accepted although new files are
  // written protected.
  ASSERT_TRUE(save_mem_values(env.rt, env.file().string(),
                              {{"day_has_login", std::string("CEZA")},
                               {"day_has_pass", std::string("start")}}));  // in clear: older
  get_user d(env.rt);
  d.open();
  // One confirm is enough for a first password here, because the remembered value fills the repeat
  // box as well and the two agree.
  d.confirm();
  EXPECT_TRUE(d.signed_in());
  EXPECT_FALSE(d.repeat_shown());
  // The remembered password was "start", so a match with "START" shows that the stored form
  // ignores case for a first password too.
  EXPECT_TRUE(decr_pas("START", env.stored("CEZA", "pasword")));
}

// --- input the sign-in refuses, changing nothing

TEST(GetUser, UnreadableRememberedFileIsToldAndTakenAsAbsent) {
  // The first body fails as a file; the second has the right form but a protected value that
  // cannot be opened.
  const char* const bodies[] = {
      "not a settings file\n",
      // protected with a key that is not this user's
      "HLV-MEM 1\nday_has_login C \"ADAM\"\nday_has_pass C \"{HLV-SB1}AAAAAAAAAAAAAAAAAAAA\"\n",
  };
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    remembered_env env;
    test::write_bytes(env.file(), body);
    get_user d(env.rt);
    d.open();
    EXPECT_FALSE(d.closed());
    // The second body has a readable login, yet it is not used: a file is taken as a whole or not
    // at all. The dialog stays open, so the user can still type both boxes.
    EXPECT_EQ(d.login(), "");
    EXPECT_EQ(d.password(), "");
    ASSERT_EQ(env.ui.messages().size(), 1u);
    EXPECT_THAT(
        env.ui.messages()[0],
        is_message({.text = ::testing::StartsWith("Nie mogę odczytać zapamiętanego logowania")}));
    // The file is left byte for byte as it was, not deleted as after a wrong password.
    EXPECT_EQ(test::read_bytes(env.file()), body);
  }
}

TEST(GetUser, DamagedStoredPasswordIsRefusedAndLeftAsItIs) {
  // Two values carry the mark of a hash with no proper hash after it, one has a control character
  // inside, and one is a run of 60 characters.
  const std::string values[] = {
      std::string(password_mark) + "$argon2id$v=19$garbage",
      std::string(password_mark) + "tajne",
      std::string("ta\x01jne"),
      std::string(60, 'x'),
  };
  for (const auto& value : values) {
    SCOPED_TRACE(value);
    remembered_env env;
    env.add({{"EWA", "Ewa", "Zła", value, "S"}});
    // Another user signs in first, which leaves a remembered file. A damaged entry must not remove
    // it, although a wrong password would.
    ASSERT_TRUE(env.attempt("ADAM", "tajne").signed_in());  // a remembered file to keep
    std::string remembered = test::read_bytes(env.file());
    env.ui.clear();
    // The exact stored text is typed, so a plain comparison would match. The sign-in must still be
    // refused, with no hash written over the value and no sign-in time recorded.
    get_user& d = env.attempt("EWA", value);
    EXPECT_TRUE(d.closed());
    EXPECT_FALSE(d.signed_in());
    EXPECT_EQ(env.rt.vars().text("has_user"), "");
    ASSERT_EQ(env.ui.messages().size(), 1u);
    EXPECT_THAT(env.ui.messages()[0],
                is_message({.text = ::testing::HasSubstr("jest nieczytelne")}));
    EXPECT_EQ(env.stored("EWA", "pasword"), value);
    EXPECT_TRUE(env.stored_login("EWA").empty());
    EXPECT_EQ(test::read_bytes(env.file()), remembered);
  }
}

TEST(GetUser, UserTableThatCannotBeOpenedClosesTheDialog) {
  const char* const damage[] = {"garbage", "wrong structure", "missing"};
  for (const char* how : damage) {
    SCOPED_TRACE(how);
    users_env env;
    fs::path file = env.rt.tables().table_path(kody_name);
    std::string before;
    if (std::string(how) == "garbage") {
      test::write_bytes(file, std::string(4096, '\x5a'));
    } else if (std::string(how) == "wrong structure") {
      // A proper table, but with only two of the fields the sign-in needs, so it can be read as a
      // file and still has to be refused.
      auto s = make_structure("kod C(4), imie C(25)", {{"kod", "kod"}});
      ASSERT_TRUE(s);
      ASSERT_TRUE(create_table(env.rt, kody_name, *s));
    } else {
      fs::remove(file);
    }
    // Read after the damage and before the dialog opens. For the missing file it stays empty,
    // which skips the comparison at the end.
    if (fs::exists(file)) before = test::read_bytes(file);
    get_user d(env.rt);
    d.open();
    EXPECT_TRUE(d.closed());
    EXPECT_FALSE(d.signed_in());
    // Only the last message is checked, as others may come before it.
    EXPECT_THAT(env.ui.messages().back(),
                is_message({.text = "Nie udało się otworzyć pliku haseł w lokalizacji: " +
                                    env.tmp.path().string(),
                            .title = "Spróbuj ponownie...",
                            .timeout_ms = 4000}));
    // A failed open must not leave the table in use under its alias.
    EXPECT_FALSE(env.rt.tables().used(kody_alias));
    if (!before.empty()) {
      EXPECT_EQ(test::read_bytes(file), before);
    }
  }
}

TEST(GetUser, MissingBaseFolderIsToldAndTheSignInStands) {
  users_env env;
  {
    signin_env::other_rt o(env);
    table* t = o.rt.tables().open(kody_name, {});
    ASSERT_TRUE(find_user(*t, "ADAM"));
    // The path lies in the test's own folder but is never created, so the sign-in finds a folder
    // name with nothing behind it.
    ASSERT_TRUE(t->replace("folder", (env.tmp / "nie_ma").string()));
  }
  ASSERT_TRUE(env.attempt("ADAM", "tajne").signed_in());
  ASSERT_EQ(env.ui.messages().size(), 1u);
  EXPECT_THAT(
      env.ui.messages()[0],
      is_message({.text = ::testing::StartsWith("Folder bazowy użytkownika nie istnieje: ")}));
  // The user is told about the folder and it is not made for them; the sign-in itself counts as
  // successful.
  EXPECT_FALSE(fs::exists(env.tmp / "nie_ma"));
}

TEST(GetUser, SettingsOfTheBaseFolderAreRead) {
  users_env env;
  fs::create_directories(env.tmp / "ewa");
  // Each file sets the settings it is for; a right or another variable slipped into the
  // user's own folder is not taken, nor the device of a port.
  test::write_bytes(env.tmp / "ewa" / "FISK.MEM",
                    "HLV-MEM 1\nFISK_PORT C \"COM2\"\nhas_status C \"A,D,S,Z,K,B,KL\"\n"
                    "glob_sys C \"SKL\"\ndev_com1 C \"/dev/ttyUSB0\"\n");
  test::write_bytes(env.tmp / "ewa" / "LOGO.MEM",
                    "HLV-MEM 1\nmb_logo2 C \"Filia\"\nhas_user C \"ROOT\"\n");
  {
    // The folder is written to the user's record by a second runtime, which is gone again before
    // the sign-in reads it.
    signin_env::other_rt o(env);
    table* t = o.rt.tables().open(kody_name, {});
    ASSERT_TRUE(find_user(*t, "ADAM"));
    ASSERT_TRUE(t->replace("folder", (env.tmp / "ewa").string()));
  }
  ASSERT_TRUE(env.attempt("ADAM", "tajne").signed_in());
  // The file spells the name in upper case and the variable is read in lower case, so case does
  // not matter in variable names.
  EXPECT_EQ(env.rt.vars().text("fisk_port"), "COM2");
  EXPECT_FALSE(env.rt.vars().has("dev_com1"));
  EXPECT_EQ(env.rt.vars().text("mb_logo2"), "Filia");
  // The value from the user table stands, not the longer list in FISK.MEM. The same holds for the
  // login in LOGO.MEM and for the module name.
  EXPECT_EQ(env.rt.vars().text("has_status"), "A,D");
  EXPECT_EQ(env.rt.vars().text("has_user"), "ADAM");
  EXPECT_EQ(env.rt.vars().text("glob_sys"), "WKS");
  // Settings that are not taken are passed over silently, so such a file causes no message and the
  // sign-in goes on.
  EXPECT_TRUE(env.ui.messages().empty());
}

}  // namespace
}  // namespace hlv
