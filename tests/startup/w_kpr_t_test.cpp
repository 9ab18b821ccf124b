/*
 * Runs start-up through w_kpr_t until it answers open_board or end, with a scripted user in place
 * of the working-folder dialog. The link between two starts is HLV_KPT.MEM in the start folder,
 * which keeps the chosen working folder as sys_dir: with a usable value there the dialog is
 * skipped, otherwise it opens. Tests either let a first start write that file or write it
 * themselves beforehand. The last test leaves this path and calls startup_error directly, to check
 * which reaction follows from an error number and the user's answer.
 */
#include "startup/w_kpr_t.h"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "family/core/file_names.h"
#include "family/files/mem_file.h"
#include "support/message_matcher.h"
#include "support/test_env.h"
#include "workshop/advisors.h"

namespace hlv {
namespace {

namespace fs = std::filesystem;
using test::is_message;
using test::test_env;

// Plays the user at the working-folder dialog.
struct scripted_screens : startup_screens {
  // May stay empty: the dialog then returns with neither done nor cancel called. Tests that expect
  // no dialog leave it so and check that `opened` is 0.
  std::function<void(get_sys_dir&)> user;
  int opened = 0;
  std::string proposal, title, prompt;
  void open_get_sys_dir(get_sys_dir& d) override {
    ++opened;
    // Read before the user acts, so these hold what start-up offered and not what was chosen.
    proposal = d.folder();
    title = d.title();
    prompt = d.prompt();
    if (user) user(d);
  }
};

// A user who accepts the proposed folder unchanged.
scripted_screens confirm() {
  scripted_screens s;
  s.user = [](get_sys_dir& d) { d.done(); };
  return s;
}

TEST(Startup, FirstStartProposesDaneAndRemembersIt) {
  test_env env;
  auto screens = confirm();
  ASSERT_EQ(w_kpr_t(env.rt, screens), startup_result::open_board);
  EXPECT_EQ(screens.opened, 1);
  EXPECT_EQ(screens.proposal, (env.tmp / "dane").string());
  EXPECT_EQ(screens.title, "Parametry początkowe");
  EXPECT_TRUE(screens.prompt.ends_with("HLV_KPT"));
  EXPECT_TRUE(fs::is_directory(env.tmp / "dane"));
  EXPECT_EQ(env.rt.current_folder(), env.tmp / "dane");
  // Only TAB_KUR.MEM is written at the first start. Advisors and connection stay as defaults in
  // the variables, and their files appear when they are first saved.
  EXPECT_TRUE(fs::exists(env.tmp / "dane/TAB_KUR.MEM"));
  EXPECT_FALSE(fs::exists(env.tmp / "dane/DOR.MEM"));
  EXPECT_FALSE(fs::exists(env.tmp / "dane/CON_PAR.MEM"));
  EXPECT_EQ(advisor(env.rt, 3).first_name, "Pchła");
  EXPECT_EQ(env.rt.vars().text("glob_open"), "NOSELECT");
  EXPECT_EQ(env.rt.vars().text("ver_nr"), "v.1.03");
  // An array of 14 by 2, filled with 0.0.
  EXPECT_EQ(env.rt.vars().get("tb_wyn"), value{array(14, 2, 0.0)});
  EXPECT_TRUE(env.ui.messages().empty());
  // The first caption stood behind the dialog; the family caption replaced it.
  const auto& ev = env.ui.events();
  ASSERT_FALSE(ev.empty());
  EXPECT_EQ(ev.front().text, "HLV_KPR_T   (wersja na tablet)");
  EXPECT_EQ(env.ui.main_window()->caption, "(Halvik-HLV_K22 v.1.08f) (  )");

  // Second start from the same folder: no dialog.
  recording_port ui2;
  fixed_clock clk(env.clk.now());
  // A new runtime with variables of its own: whatever it knows of the first start, it must have
  // read from disk.
  runtime rt2(ui2, clk, env.tmp.path());
  rt2.set_family_folder(env.tmp / "family");
  scripted_screens none;
  ASSERT_EQ(w_kpr_t(rt2, none), startup_result::open_board);
  EXPECT_EQ(none.opened, 0);
  EXPECT_EQ(rt2.current_folder(), env.tmp / "dane");
}

TEST(Startup, PolishLettersInTheStartFolder) {
  test_env env;
  // The folder as the file system names it, and as the program writes it.
  const fs::path start = env.tmp.path() / fs_path("Łęg/start");
  // Built as text, because the dialog passes folders as strings while the checks on disk need a
  // path.
  const std::string start_text = fs_name(env.tmp.path()) + "/Łęg/start";
  fs::create_directories(start);
  recording_port ui;
  runtime rt(ui, env.clk, start);
  // Placed beside the start folder, which is why the listing further down expects exactly two
  // entries.
  rt.set_family_folder(env.tmp / "family");
  auto screens = confirm();
  ASSERT_EQ(w_kpr_t(rt, screens), startup_result::open_board);
  EXPECT_EQ(screens.proposal, start_text + "/dane");
  EXPECT_TRUE(fs::is_directory(start / "dane"));
  EXPECT_TRUE(fs::exists(start / "HLV_KPT.MEM"));
  EXPECT_EQ(rt.current_folder(), start / "dane");
  // Nothing beside the real folder.
  std::vector<fs::path> top;
  for (const auto& e : fs::directory_iterator(env.tmp.path())) top.push_back(e.path().filename());
  // directory_iterator gives no fixed order, so the names are sorted before the comparison.
  std::sort(top.begin(), top.end());
  // A folder name written in the wrong encoding would show up here as a third entry.
  EXPECT_EQ(top, (std::vector<fs::path>{"family", fs_path("Łęg")}));

  // The next start finds the working folder it remembered, letters and all.
  recording_port ui2;
  runtime rt2(ui2, env.clk, start);
  rt2.set_family_folder(env.tmp / "family");
  scripted_screens none;
  ASSERT_EQ(w_kpr_t(rt2, none), startup_result::open_board);
  EXPECT_EQ(none.opened, 0);
  EXPECT_EQ(rt2.current_folder(), start / "dane");

  // Advisors with Polish names are kept there, and their letters come back as they went.
  set_advisor(rt2, 4, {"Łukasz", "Żółć", 4, 4});
  ASSERT_TRUE(save_advisors(rt2));
  EXPECT_TRUE(fs::exists(start / "dane/DOR.MEM"));
  // Resets slot 4, so the names checked next must have come from DOR.MEM.
  create_advisors(rt2);
  load_advisors(rt2);
  EXPECT_EQ(advisor(rt2, 4).first_name, "Łukasz");
  EXPECT_EQ(advisor(rt2, 4).last_name, "Żółć");
}

TEST(Startup, AskAgainWhenTheRememberedFolderIsEmpty) {
  test_env env;
  // The file exists and can be read, but a folder name of blanks alone counts as none, so the
  // dialog opens as on a first start.
  test::write_bytes(env.tmp / "HLV_KPT.MEM", "HLV-MEM 1\nsys_dir C \"  \"\n");
  auto screens = confirm();
  EXPECT_EQ(w_kpr_t(env.rt, screens), startup_result::open_board);
  EXPECT_EQ(screens.opened, 1);
}

TEST(Startup, DeletedWorkingFolderIsCreatedAgainWithDefaults) {
  test_env env;
  // Neither level exists, so the whole path has to be created, not only its last folder.
  fs::path work = env.tmp / "gone/deeper";
  test::write_bytes(env.tmp / "HLV_KPT.MEM", "HLV-MEM 1\nsys_dir C \"" + work.string() + "\"\n");
  scripted_screens none;
  ASSERT_EQ(w_kpr_t(env.rt, none), startup_result::open_board);
  EXPECT_EQ(none.opened, 0);
  EXPECT_TRUE(fs::is_directory(work));
  // The new folder holds no DOR.MEM, so the default advisors apply, and this is no reason for a
  // message.
  EXPECT_EQ(advisor(env.rt, 1).last_name, "Kapturek");
  EXPECT_TRUE(env.ui.messages().empty());
}

// Cancelling leaves no trace on disk, so the next start would ask again. ElementsAre also checks
// that this is the only message.
TEST(Startup, RezygnacjaEndsWithoutWriting) {
  test_env env;
  scripted_screens s;
  s.user = [](get_sys_dir& d) { d.cancel(); };
  EXPECT_EQ(w_kpr_t(env.rt, s), startup_result::end);
  EXPECT_FALSE(fs::exists(env.tmp / "HLV_KPT.MEM"));
  EXPECT_FALSE(fs::exists(env.tmp / "dane"));
  EXPECT_THAT(env.ui.messages(),
              testing::ElementsAre(
                  is_message({.text = "Wcisnij ENTER...",
                              .title = "Niezdefiniowany folder podstawowy systemu HLV_KPR_T",
                              .buttons = buttons::ok,
                              .timeout_ms = 0})));
}

TEST(Startup, CancelledPickerStoresAnEmptyFolderAndAsksNextTime) {
  test_env env;
  scripted_screens s;
  s.user = [](get_sys_dir& d) {
    d.browse();  // the recording port's picker is cancelled
    // A cancelled picker clears the proposal instead of keeping it, so done() goes on with an
    // empty folder.
    EXPECT_EQ(d.folder(), "");
    d.done();
  };
  EXPECT_EQ(w_kpr_t(env.rt, s), startup_result::end);
  EXPECT_THAT(env.ui.messages().back(), is_message({.text = "Wcisnij ENTER..."}));
  std::vector<named_value> vars;
  ASSERT_EQ(read_mem(env.rt, (env.tmp / "HLV_KPT.MEM").string(), vars), mem_load::loaded);
  // The file is written even though the start ends, and sys_dir is its single entry.
  ASSERT_EQ(vars.size(), 1u);
  EXPECT_EQ(vars[0].second, value{std::string()});

  test_env next;
  // A start folder that knows only the empty value: it must open the dialog again and then start
  // normally.
  fs::copy_file(env.tmp / "HLV_KPT.MEM", next.tmp / "HLV_KPT.MEM");
  scripted_screens s2 = confirm();
  EXPECT_EQ(w_kpr_t(next.rt, s2), startup_result::open_board);
  EXPECT_EQ(s2.opened, 1);
}

TEST(Startup, PickedFolderIsTaken) {
  test_env env;
  // Queues the picker's answer; without it the recording port acts as if the user had cancelled.
  env.ui.pick_next((env.tmp / "wybrany").string());
  scripted_screens s;
  s.user = [](get_sys_dir& d) {
    d.browse();
    d.done();
  };
  ASSERT_EQ(w_kpr_t(env.rt, s), startup_result::open_board);
  EXPECT_EQ(env.rt.current_folder(), env.tmp / "wybrany");
  // The picker opened at the proposal.
  auto picker = std::find_if(env.ui.events().begin(), env.ui.events().end(), [](const auto& e) {
    return e.what == recording_port::event::pick_folder;
  });
  // ASSERT rather than EXPECT, because the next line dereferences the iterator.
  ASSERT_NE(picker, env.ui.events().end());
  EXPECT_EQ(picker->text, (env.tmp / "dane").string());
}

TEST(Startup, FolderThatCannotBeCreatedEndsAndIsNotRemembered) {
  test_env env;
  // A plain file where a folder is needed, so "plik/dane" cannot be created on any platform.
  test::write_bytes(env.tmp / "plik", "x");
  scripted_screens s;
  s.user = [&](get_sys_dir& d) {
    d.set_folder((env.tmp / "plik/dane").string());
    d.done();
  };
  EXPECT_EQ(w_kpr_t(env.rt, s), startup_result::end);
  // Just the one message, which names the folder; the "Wcisnij ENTER..." of a cancelled dialog
  // does not follow.
  ASSERT_EQ(env.ui.messages().size(), 1u);
  EXPECT_THAT(env.ui.messages()[0], is_message({.text = ::testing::HasSubstr("plik/dane")}));
  EXPECT_FALSE(fs::exists(env.tmp / "HLV_KPT.MEM"));

  // A remembered folder that cannot be made today (a share not mounted) stays remembered.
  test_env later;
  test::write_bytes(later.tmp / "plik", "x");
  std::string kpt = "HLV-MEM 1\nsys_dir C \"" + (later.tmp / "plik/dane").string() + "\"\n";
  test::write_bytes(later.tmp / "HLV_KPT.MEM", kpt);
  scripted_screens none;
  EXPECT_EQ(w_kpr_t(later.rt, none), startup_result::end);
  // Compared byte for byte: a failed start must not rewrite or clear the remembered folder, or the
  // user would be asked again once the share is back.
  EXPECT_EQ(test::read_bytes(later.tmp / "HLV_KPT.MEM"), kpt);
}

TEST(Startup, UnwritableStartFolderEndsWithAClearMessage) {
  test_env env;
  scripted_screens s = confirm();
  // Declared outside the block so that the result can be checked after the limit is lifted.
  startup_result r;
  {
    // With a limit of 0 no file can take even one byte, so remembering the folder fails.
    test::file_size_limit full(0);
    r = w_kpr_t(env.rt, s);
  }
  EXPECT_EQ(r, startup_result::end);
  // The first message names the file that could not be written, the second is the usual closing
  // one.
  ASSERT_EQ(env.ui.messages().size(), 2u);
  EXPECT_THAT(env.ui.messages()[0], is_message({.text = ::testing::HasSubstr("HLV_KPT.MEM")}));
  EXPECT_THAT(env.ui.messages()[1], is_message({.text = "Wcisnij ENTER..."}));
  EXPECT_FALSE(fs::exists(env.tmp / "HLV_KPT.MEM"));
  EXPECT_FALSE(fs::exists(env.tmp / "dane"));
}

// A relative name is resolved against the start folder given to the runtime, not against the
// current directory of the process.
TEST(Startup, RelativeWorkingFolderLiesInTheStartFolder) {
  test_env env;
  scripted_screens s;
  s.user = [](get_sys_dir& d) {
    d.set_folder("dane2");
    d.done();
  };
  ASSERT_EQ(w_kpr_t(env.rt, s), startup_result::open_board);
  EXPECT_EQ(env.rt.current_folder(), env.tmp / "dane2");
}

// Each row gives the error number, the user's answer, the expected reaction and the expected
// message; a null text means that no message may appear. Rows 43 and 1098 offer Cancel as well,
// and there the answer decides: OK goes on to the next step, Cancel ends. They also show the
// number first and the error text below it, while 3 and 1718 show the error text first and an
// explanation below.
TEST(StartupError, ReactionsByNumber) {
  struct row {
    int number;
    answer user;
    startup_reaction want;
    const char* text;
    buttons btn;
  } rows[] = {
      {3, answer::ok, startup_reaction::next_step,
       "Błąd..: x\nA form cannot simultaneously be open in design mode and running.", buttons::ok},
      {1718, answer::ok, startup_reaction::retry_step,
       "Błąd..: x\nJeden z plików jest 'tylko do odczytu'\nUpewnij się, czy masz pełny dostęp do "
       "plików.",
       buttons::ok},
      {1881, answer::ok, startup_reaction::open_board, nullptr, buttons::ok},
      {43, answer::ok, startup_reaction::next_step, "Błąd..: 43\nx", buttons::ok_cancel},
      {1098, answer::cancel, startup_reaction::end, "Błąd..: 1098\nx", buttons::ok_cancel},
  };
  for (const auto& r : rows) {
    // A fresh environment for each row, so that messages and queued answers do not pile up.
    test_env env;
    env.ui.answer_next(r.user);
    EXPECT_EQ(startup_error(env.rt, r.number, "x"), r.want) << r.number;
    // Only 1881 comes here: the board opens without asking, and the queued answer goes unused.
    if (!r.text) {
      EXPECT_TRUE(env.ui.messages().empty());
      continue;
    }
    EXPECT_THAT(env.ui.messages(),
                testing::ElementsAre(
                    is_message({.text = r.text, .buttons = r.btn, .icon = icon::exclamation})))
        << r.number;
  }
}

}  // namespace
}  // namespace hlv
