// The contact closing form: what it shows of a task, how it closes one, and the tasks it
// leaves alone.
#include "dialogs/schedule/crm_old.h"

#include <gtest/gtest.h>

#include "support/schedule_env.h"
#include "support/table_fixture.h"

namespace hlv {
namespace {

using test::schedule_env;

// The three tasks differ in status alone and are addressed by record number: 1 is NEW, 2 is AKT
// and 3 is OLD.
struct crm_fixture : ::testing::Test {
  crm_fixture() {
    for (const char* status : {"NEW", "AKT", "OLD"})
      EXPECT_TRUE(env.crm->append({{"time_rej", datetime{date{2026, 12, 1}, 8, 5, 9}},
                                   {"ktr_opis", std::string("Jan Kowalski\nul. Polna 1")},
                                   {"tresc", std::string("Zadzwonić w sprawie przeglądu")},
                                   {"status", std::string(status)},
                                   {"termin", date{2026, 12, 22}},
                                   {"pracownik", 101.0}}));
    env.rt.vars().set("has_user", std::string("MAR "));
  }
  // Moves the table to the record and leaves it there. Tests that read env.crm directly afterwards
  // rely on that position, so a call to this must come first.
  std::string stored(long rec, const char* field) {
    env.crm->go_to(rec);
    return as_text(env.crm->get(field));
  }
  schedule_env env;
};

TEST_F(crm_fixture, OpensOnTheTaskWithTheChoicesPreselected) {
  crm_old form(env.rt, 1);
  form.open();
  EXPECT_EQ(form.caption(), "Zadanie z dnia: 2026.12.01 08:05:09");
  EXPECT_EQ(form.customer(), "Jan Kowalski\nul. Polna 1");
  EXPECT_EQ(form.task(), "Zadzwonić w sprawie przeglądu");
  EXPECT_EQ(form.closing(), "");
  EXPECT_EQ(form.method(), 1);
  EXPECT_EQ(form.level(), 3);
  EXPECT_EQ(crm_old::methods().front(), "telefon");
  EXPECT_EQ(crm_old::methods().back(), "osobiście");
  EXPECT_EQ(crm_old::satisfaction()[2], "3 - obojętny / brak danych");
  // Record 0 stands for no task: the form opens empty under a plain caption, and saving has
  // nothing to close, so it stays open.
  crm_old none(env.rt, 0);
  none.open();
  EXPECT_EQ(none.caption(), "Zapis");
  EXPECT_EQ(none.customer(), "");
  none.save();
  EXPECT_FALSE(none.closed());
}

TEST_F(crm_fixture, ZapiszClosesANewOrRunningTask) {
  // Two seconds before midnight, a date and a time of day taken from different moments could
  // disagree. The closing time, the update time and the text stamp must all show this one moment.
  env.clk.set(datetime{date{2026, 12, 22}, 23, 59, 58});
  for (long rec : {1L, 2L}) {
    crm_old form(env.rt, rec);
    form.open();
    form.set_closing("Klient umówiony na 2027.01.04");
    form.set_method(5);
    form.set_level(4);
    form.save();
    EXPECT_TRUE(form.closed());
    EXPECT_EQ(stored(rec, "status"), "OLD");
    EXPECT_EQ(stored(rec, "user_kon"), "MAR ");
    EXPECT_EQ(ttoc(env.crm->datetime("time_kon")), "2026.12.22 23:59:58");
    EXPECT_EQ(env.crm->datetime("time_upd"), env.crm->datetime("time_kon"));
    EXPECT_EQ(stored(rec, "stamp_upd"), "20261222235958");
    EXPECT_EQ(stored(rec, "tresc_kon"), "Klient umówiony na 2027.01.04");
    // The choices are stored by their number counted from 1, as set on the form, not as their
    // text.
    EXPECT_EQ(env.crm->number("jak_out"), 5);
    EXPECT_EQ(env.crm->number("poziom"), 4);
  }
}

TEST_F(crm_fixture, AClosedTaskStaysAsItWasAndRezygnacjaWritesNothing) {
  crm_old closed_task(env.rt, 3);
  closed_task.open();
  closed_task.set_closing("drugi raz");
  closed_task.save();
  // A refused save leaves the form open, while cancelling further down closes it. So closed()
  // tells that the form is finished, not that anything was written.
  EXPECT_FALSE(closed_task.closed());
  EXPECT_EQ(stored(3, "tresc_kon"), "");
  EXPECT_EQ(stored(3, "user_kon"), "    ");
  crm_old form(env.rt, 1);
  form.open();
  form.set_closing("nic");
  form.cancel();
  EXPECT_TRUE(form.closed());
  EXPECT_EQ(stored(1, "status"), "NEW");
}

TEST_F(crm_fixture, ATaskHeldByAnotherWorkstationIsNotClosedTwice) {
  test::other_user other(env);
  table& theirs = other.open_at("crm", 1);
  ASSERT_TRUE(theirs.lock_record());
  // The new status is written under the lock and the lock is kept, so the form below meets a task
  // that is both held and already closed.
  ASSERT_TRUE(theirs.replace("status", std::string("OLD")));
  crm_old form(env.rt, 1);
  form.open();
  form.save();
  // The first save fails on the lock, with one message, and keeps the form open for another try.
  // The second gets past the lock but finds the status OLD, and the blank user_kon shows that it
  // wrote nothing.
  EXPECT_FALSE(form.closed());
  ASSERT_EQ(env.ui.messages().size(), 1u);
  theirs.unlock();
  form.save();  // the other workstation closed it meanwhile
  EXPECT_FALSE(form.closed());
  EXPECT_EQ(stored(1, "user_kon"), "    ");
}

}  // namespace
}  // namespace hlv
