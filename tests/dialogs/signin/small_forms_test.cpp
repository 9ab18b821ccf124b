// The password confirmation and the small boxes of the sign-in's class library.
#include "dialogs/signin/small_forms.h"

#include <gtest/gtest.h>

#include <functional>

#include "dialogs/signin/get_user.h"
#include "support/test_env.h"

namespace hlv {
namespace {

TEST(TakNie, AcceptsWhatBeginsWithThePhraseInAnyLetterCase) {
  struct confirm_case {
    const char* typed;
    bool accepted;
  };
  // The phrase asked for is "Usuń". Only the beginning counts, so "UsUń wszystko" passes, while
  // "USU" is too short, a leading blank spoils the match and plain N does not count as Ń.
  const confirm_case cases[] = {
      {"USUŃ", true}, {"usuń", true},   {"UsUń wszystko", true}, {"USUŃ!!!", true}, {"USU", false},
      {"", false},    {" USUŃ", false}, {"USUN", false},         {"XUSUŃ", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    test::test_env env;
    // Set to true first, so that finding it false below proves the constructor clears it.
    env.rt.vars().set("glob_tak", true);
    tak_nie d(env.rt, "Kasowanie", "Usuń");
    EXPECT_FALSE(env.rt.vars().logical("glob_tak"));  // from the moment it is made
    EXPECT_EQ(d.caption(), "Kasowanie");
    d.set_typed(c.typed);
    d.done();
    EXPECT_EQ(d.closed(), c.accepted);  // a wrong phrase leaves it open
    EXPECT_EQ(env.rt.vars().logical("glob_tak"), c.accepted);
    if (!c.accepted) {
      d.cancel();
      EXPECT_TRUE(d.closed());
      EXPECT_FALSE(env.rt.vars().logical("glob_tak"));
    }
  }
}

// Plays the user: ask_tak_nie hands its dialog to open_tak_nie, which runs the script. on_tak_nie
// must be set before the call, as an empty std::function throws.
class scripted_screens : public signin_screens {
 public:
  std::function<void(tak_nie&)> on_tak_nie;
  void open_get_user(get_user&) override {}
  void open_tak_nie(tak_nie& d) override { on_tak_nie(d); }
  void open_short_info(short_info&) override {}
  void open_hist_zam(hist_zam&) override {}
};

TEST(TakNie, TheRoutineHandsBackTheAnswer) {
  test::test_env env;
  scripted_screens screens;
  // "abc" is refused and leaves the dialog open, so the same dialog can still take "hasło", which
  // matches "HASŁO".
  screens.on_tak_nie = [](tak_nie& d) {
    d.set_typed("abc");
    d.done();
    d.set_typed("hasło");
    d.done();
  };
  EXPECT_TRUE(ask_tak_nie(env.rt, screens, "Uwaga", "HASŁO"));
  // A cancelled question must answer false even though the one before it answered true.
  screens.on_tak_nie = [](tak_nie& d) { d.cancel(); };
  EXPECT_FALSE(ask_tak_nie(env.rt, screens, "Uwaga", "HASŁO"));
}

TEST(SmallForms, CaptionIsThreeDotsUntilTheCallerSetsOne) {
  short_info box;
  EXPECT_EQ(box.caption(), "...");
  EXPECT_EQ(short_info::timeout_ms, 6000);
  hist_zam list;
  EXPECT_EQ(list.caption(), "...");
  list.set_caption("Historia");
  EXPECT_EQ(list.caption(), "Historia");
}

}  // namespace
}  // namespace hlv
