// The family error handler's table of reactions, its report block, and err_fix.
#include "family/program/error_handler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "family/tables/table_access.h"
#include "family/tables/table_errors.h"
#include "support/message_matcher.h"
#include "support/table_fixture.h"

namespace hlv {
namespace {

using test::test_env;
using ::testing::HasSubstr;

// Checks which reaction, messages and flag changes P_ErrHandle gives for an error number, whether
// it is called directly or installed in the runtime and reached through raised errors and failing
// table operations. handler_env builds a fresh runtime with globals the handler puts in its texts,
// and run() passes it an error with fixed details. The outcome is read from the returned
// error_reaction, from what env.ui recorded, and from globals such as was_err, rep_this and
// glob_out. Some state outlives a call, such as the count for error 24, so the tests start from
// new environments.
struct handler_env : test_env {
  handler_env() {
    create_table_access_globals(rt);
    rt.vars().set("glob_file", std::string("kody.dbf"));
    rt.vars().set("err_info", std::string("KODY"));
  }
  // glob_err is set before the call because the reaction can depend on it: error 3 is silent when
  // it is false and shows the report block when it is true, while error 39 does the reverse. The
  // other arguments must stay the same as in block(), whose text is compared with what run()
  // shows.
  error_reaction run(int number, bool err_on = true) {
    rt.vars().set("glob_err", err_on);
    return P_ErrHandle(rt, number, "Opis", "USE kody", "OPEN_DBC", 17);
  }
};

std::string block(const runtime& rt, int number) {
  return error_report_block(rt, number, "Opis", "USE kody", "OPEN_DBC", 17);
}

TEST(ErrorHandler, TheReportBlock) {
  test_env env;
  // Lines are parted by a bare \r, and the line number comes before the procedure although the
  // arguments have them the other way round. The time is compared literally, so the test relies on
  // test_env supplying a fixed clock.
  EXPECT_EQ(block(env.rt, 1104),
            "\r-------------------------\r2026.12.22 09:30:00\r"
            "Halvik-HLV_K22 v.1.08f 2008.01.10\r-------------------------\r"
            "Numer błędu: 1104\rOpis błędu: Opis\rLinia kodu: USE kody\r"
            "Numer linii błędu: 17\rProcedura programu: OPEN_DBC");
}

TEST(ErrorHandler, EachRowOfTheTable) {
  struct row {
    int number;
    bool err_on;
    const char* text;  // nothing shown when empty
    const char* title;
    int timeout;
    const char* flag;  // the global set, if any
    bool flag_value;
  };
  const row rows[] = {
      {1231, true, "Error: 1231 > ", "", 0, nullptr, false},
      {108, true, "Niestety nie udało się, spróbuj ponownie za kilka sekund...", "Przykro mi...",
       4000, "was_err", true},
      {108, false, "Niestety nie udało się, spróbuj ponownie za kilka sekund...", "Przykro mi...",
       4000, "was_err", true},
      {109, true, "", "", 0, "was_err", true},
      {1924, true, "", "", 0, "was_err", true},
      {3, false, "", "", 0, nullptr, false},
      {1429, true, "", "", 0, nullptr, false},
      {1683, true, "", "", 0, nullptr, false},
      {1723, true, "", "", 0, "glob_out", false},
      {1661, true, "Plik XLS ma błędny format - nie można go wczytać...", "Nic z tego...", 4000,
       nullptr, false},
      {39, true, "", "", 0, nullptr, false},
      {1558, true, "", "", 0, nullptr, false},
      {202, true, "", "", 0, nullptr, false},
      {3833, false, "Drobny błąd ale chyba bez znaczenia...", "Są problemy...", 4000, nullptr,
       false},
      {1561, true, "", "", 0, "rep_this", true},
      {2066, true, "", "", 0, "rep_this", true},
      {1976, true, "", "", 0, "rep_this", true},
      {41, false, "", "", 0, "rep_this", true},
      {1550, true, "", "", 0, "rep_this", true},
      {1552, true, "", "", 0, "rep_this", true},
      {1522, true, "", "", 0, "rep_this", true},
      {1, false, "", "", 0, "rep_this", true},
      {1426, true, "Nie mogę utworzyć pliku, prawdopodobnie już istnieje i nie jest dostępny...",
       "Są problemy...", 4000, nullptr, false},
      {1951, true, "", "", 0, nullptr, false},
      {1733, true, "", "", 0, "was_err", true},
      {1881, true, "", "", 0, "was_err", true},
      {4277, true, "", "", 0, "was_err", true},
      {4279, false, "", "", 0, "was_err", true},
  };
  // A new environment per row keeps the flags set by one error from showing up in the checks of
  // the next.
  for (const auto& r : rows) {
    handler_env env;
    EXPECT_EQ(env.run(r.number, r.err_on), error_reaction::resume) << r.number;
    auto msgs = env.ui.messages();
    if (*r.text) {
      ASSERT_EQ(msgs.size(), 1u) << r.number;
      EXPECT_THAT(
          msgs[0],
          test::is_message(
              {.text = r.text, .title = r.title, .buttons = buttons::ok, .timeout_ms = r.timeout}))
          << r.number;
    } else {
      // Checks events() and not just the messages, so that a silent row may not answer with some
      // other kind of output.
      EXPECT_TRUE(env.ui.events().empty()) << r.number;
    }
    for (const char* f : {"was_err", "rep_this", "glob_out"}) {
      // glob_out starts as true and the other two as false, and a flag the row does not name must
      // keep its start value. Row 108 therefore wants was_err true, rep_this false and glob_out
      // still true, while row 1723 wants all three false.
      bool start = std::string(f) == "glob_out";
      // r.flag is tested first because comparing a std::string with a null pointer is undefined
      // behaviour.
      bool want = r.flag && std::string(f) == r.flag ? r.flag_value : start;
      EXPECT_EQ(env.rt.vars().logical(f), want) << r.number << " " << f;
    }
    EXPECT_FALSE(env.rt.end_requested()) << r.number;
  }
}

TEST(ErrorHandler, RowsThatShowTheReportBlock) {
  handler_env env;
  // Error 3 shows the block here because glob_err is true; its row in the table test has glob_err
  // false and stays silent.
  env.run(3, true);
  env.run(1718, true);
  // Errors 1104 and 39 get a question here, so an answer is queued before each. OK lets the
  // program go on, which is why end_requested() is still false at the end.
  env.ui.answer_next(answer::ok);
  env.run(1104, false);  // any other error, also while glob_err is false
  env.ui.answer_next(answer::ok);
  env.run(39, false);
  auto msgs = env.ui.messages();
  ASSERT_EQ(msgs.size(), 4u);
  EXPECT_THAT(msgs[0], test::is_message({.text = "Error number: Opis\rA form cannot simultaneously "
                                                 "be open in design mode and running." +
                                                 block(env.rt, 3)}));
  EXPECT_THAT(
      msgs[1],
      test::is_message(
          {.text =
               "Error number: Opis\rJeden z plików jest 'tylko do odczytu'\rUpewnij się, czy masz "
               "pełny dostęp do plików." +
               block(env.rt, 1718)}));
  EXPECT_THAT(msgs[2],
              test::is_message({.text = "Error number: 1104\rOpis" + block(env.rt, 1104)}));
  EXPECT_THAT(msgs[3], test::is_message({.text = "Error number: 39\rOpis" + block(env.rt, 39)}));
  // The four texts differ, so this match works because is_message does not compare fields that are
  // left out.
  EXPECT_THAT(msgs, testing::Each(test::is_message({.icon = icon::exclamation})));
  EXPECT_THAT(msgs[2], test::is_message({.buttons = buttons::ok_cancel}));
  EXPECT_FALSE(env.rt.end_requested());
  // Error 1718 is answered with retry, whereas the rows of the table test all give resume. msgs is
  // a copy taken earlier, so the message of this extra call does not disturb the checks above.
  EXPECT_EQ(P_ErrHandle(env.rt, 1718, "x", "", "", 0), error_reaction::retry);
}

TEST(ErrorHandler, AliasInUseIsSilentTenTimesInARow) {
  handler_env env;
  for (int i = 1; i <= 10; ++i) {
    env.run(24);
    EXPECT_TRUE(env.ui.events().empty()) << i;
  }
  // Calls 11 and 12 both show the message, so showing it does not start the count again.
  env.run(24);
  env.run(24);
  auto msgs = env.ui.messages();
  ASSERT_EQ(msgs.size(), 2u);
  EXPECT_THAT(msgs[0], test::is_message({.text = "Błąd wywołania - zgłoś autorowi (KODY/kody.dbf)",
                                         .title = "Sugeruję ponowne uruchomienie programu...",
                                         .timeout_ms = 4000}));
  // A successful database table opening starts the count again.
  auto s = test::structure_of("kod C(4)");
  ASSERT_TRUE(create_table(env.rt, "kody", s));
  ASSERT_TRUE(OPEN_DBC(env.rt, "", "kody"));
  // The two earlier messages are removed so that the last check sees just what the thirteenth call
  // does.
  env.ui.clear();
  env.run(24);
  EXPECT_TRUE(env.ui.events().empty());
}

TEST(ErrorHandler, Error1231ShowsItsNoteOnce) {
  handler_env env;
  // The text after the ">" comes from glob_er_ops and is used up by the first message; the second
  // call shows "error 1231" in its place.
  env.rt.vars().set("glob_er_ops", std::string("zapis faktury"));
  env.run(1231);
  env.run(1231);
  auto msgs = env.ui.messages();
  ASSERT_EQ(msgs.size(), 2u);
  EXPECT_THAT(msgs[0], test::is_message({.text = "Error: 1231 > zapis faktury"}));
  EXPECT_THAT(msgs[1], test::is_message({.text = "Error: 1231 > error 1231"}));
}

TEST(ErrorHandler, AccessDeniedShowsANoticeNamingTheFile) {
  handler_env env;
  env.run(1705);
  auto notes = env.ui.notices();
  ASSERT_EQ(notes.size(), 1u);
  // The name in brackets is the value handler_env gave glob_file. The error is reported as a
  // notice lasting 1000 ms, and no message box appears.
  EXPECT_EQ(notes[0].text, "Nie mogę otworzyć tabeli: [kody.dbf]");
  EXPECT_EQ(notes[0].timeout_ms, 1000);
  EXPECT_TRUE(env.ui.messages().empty());
}

TEST(ErrorHandler, CancelEndsTheProgramAndPutsBackTheHandlerBefore) {
  handler_env env;
  int earlier = 0;
  // Set before install_P_ErrHandle, so that there is an earlier handler to put back.
  env.rt.set_error_handler([&](const run_error&) {
    ++earlier;
    return error_reaction::resume;
  });
  install_P_ErrHandle(env.rt);
  auto s = test::structure_of("kod C(4)");
  ASSERT_TRUE(create_table(env.rt, "kody", s));
  ASSERT_TRUE(OPEN_DBF(env.rt, "kody"));
  // After OK the same handler stays installed, so the next 1104 asks again and can be answered
  // with Cancel.
  env.ui.answer_next(answer::ok);
  env.rt.raise({1104, "Błąd odczytu", "", "", 0});
  EXPECT_FALSE(env.rt.end_requested());
  env.ui.answer_next(answer::cancel);
  env.rt.raise({1104, "Błąd odczytu", "", "", 0});
  EXPECT_TRUE(env.rt.end_requested());
  EXPECT_FALSE(env.rt.tables().used("kody"));
  EXPECT_FALSE(env.rt.vars().has("glob_file"));  // every variable released
  // Raised after Cancel, this error goes to the counting handler. A count of exactly 1 also shows
  // that the two errors before it did not get there.
  env.rt.raise({1104, "x", "", "", 0});
  EXPECT_EQ(earlier, 1);
}

TEST(ErrorHandler, TheLayersFailuresReachTheInstalledHandler) {
  handler_env env;
  install_P_ErrHandle(env.rt);
  auto s = test::structure_of("kod C(4), n N(2)");
  ASSERT_TRUE(create_table(env.rt, "kody", s));
  ASSERT_TRUE(OPEN_DBF(env.rt, "kody"));
  table* t = env.rt.tables().current();
  t->append_blank();
  // Another user's record lock: the write fails and was_err says so.
  test::other_user other(env);
  table* o = &other.open_at("kody", 1);
  ASSERT_TRUE(o->lock_record());
  // The write meets the record lock held by o. The handler sets was_err and shows nothing, the
  // same outcome as row 109 of the table test.
  EXPECT_FALSE(t->replace("kod", std::string("X")));
  EXPECT_TRUE(env.rt.vars().logical("was_err"));
  EXPECT_TRUE(env.ui.messages().empty());
  // With the whole table locked an append fails too, but this time the user is told, under the
  // title that the table test lists for 108.
  ASSERT_TRUE(o->lock_table());
  EXPECT_FALSE(t->append_blank());
  ASSERT_EQ(env.ui.messages().size(), 1u);
  EXPECT_THAT(env.ui.messages()[0], test::is_message({.title = "Przykro mi..."}));
  // A numeric overflow is silent outside an attempt too.
  o->unlock();
  EXPECT_FALSE(t->replace("n", 100.0));
  EXPECT_EQ(env.ui.messages().size(), 1u);
}

TEST(ErrorHandler, RetryRunsTheFailingOperationAgain) {
  test_env env;
  auto s = test::structure_of("kod C(4)");
  ASSERT_TRUE(create_table(env.rt, "kody", s));
  table* t = env.rt.tables().open("kody", {});
  t->append_blank();
  test::other_user other(env);
  table* o = &other.open_at("kody", 1);
  ASSERT_TRUE(o->lock_record());
  int calls = 0;
  env.rt.set_error_handler([&](const run_error& e) {
    ++calls;
    EXPECT_EQ(e.number, table_err::record_locked);
    // Call 1 leaves the lock in place, so the retry fails and asks again; call 2 releases it and
    // the next retry writes the value. That gives the two calls expected below.
    if (calls == 2) o->unlock();  // the other user lets go while the first is asked
    return error_reaction::retry;
  });
  EXPECT_TRUE(t->replace("kod", std::string("ABCD")));
  EXPECT_EQ(calls, 2);
  // A handler that keeps asking for retries does not keep the program in a loop.
  o->lock_record();
  // Starting at -100 keeps calls from reaching 2, so the lock is never released. The handler is
  // asked 11 times, ending at -89, and then replace gives up and returns false although the last
  // answer was still retry.
  calls = -100;
  EXPECT_FALSE(t->replace("kod", std::string("EFGH")));
  EXPECT_EQ(calls, -100 + 11);
}

TEST(ErrorHandler, ErrFixJoinsItsTwoParts) {
  // The number picks both parts. For 108, 109 and 130 the first part is a fixed sentence and the
  // text passed in is dropped, as "ignored" shows; for 1705 and 0 the text itself is the first
  // part. An empty text there leaves just the second part with its leading space.
  struct {
    int number;
    const char* text;
    const char* shown;
  } cases[] = {
      {108, "", "File cannot be locked.Try again later..."},
      {109, "ignored", "Record cannot be locked.Try again later."},
      {130, "", "Record cannot be locked.Try again later."},
      {1705, "Brak dostępu.", "Brak dostępu. See your system administrator."},
      {0, "", " See your system administrator."},
  };
  for (auto c : cases) {
    test_env env;
    err_fix(env.rt, c.number, c.text);
    auto msgs = env.ui.messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_THAT(
        msgs[0],
        test::is_message(
            {.text = c.shown, .title = "Error!", .icon = icon::exclamation, .timeout_ms = 0}))
        << c.number;
  }
}

}  // namespace
}  // namespace hlv
