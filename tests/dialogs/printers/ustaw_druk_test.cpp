/*
 * Drives the printer settings form through its whole course, from reading the list file to writing
 * it back. A test stores its steps in script and calls ustaw_druk, which hands the form to the
 * fixture; the fixture runs the script on it, and the test then looks at the file or the messages.
 * The script has to be set before that call. Printer choices are answered by a scripted port, so
 * no real printer is needed.
 */
#include "dialogs/printers/ustaw_druk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "family/print/print_run.h"
#include "family/print/printer_list.h"
#include "support/message_matcher.h"
#include "support/scripted_print_port.h"
#include "support/test_env.h"

namespace hlv {
namespace {

using test::read_bytes;
using test::write_bytes;

// What the file says for every row, in its order.
std::string all_empty() {
  // Every line holds the quoted code, the number within its group counted from 1, and an empty
  // quoted name, parted by tabs and ended by CR LF, for example "WKS", 4 and "".
  std::string out;
  for (const auto& g : printer_groups())
    for (std::size_t n = 1; n <= g.captions.size(); ++n)
      out += '"' + g.code + "\"\t" + std::to_string(n) + "\t\"\"\r\n";
  return out;
}

// The fixture is itself the screens object, which is why the tests pass *this to ustaw_druk. The
// flag opened shows that the form was really offered; without it, expectations inside a script
// that never ran would go unnoticed.
struct UstawDruk : ::testing::Test, printers_screens {
  UstawDruk() { env.rt.printing().set_port(&port); }
  void open_ustaw_druk(ustaw_druk_form& form) override {
    opened = true;
    if (script) script(form);
  }
  std::size_t row_of(const std::string& code, int number, const ustaw_druk_form& f) {
    for (std::size_t i = 0; i < f.rows().size(); ++i)
      if (f.rows()[i].code == code && f.rows()[i].number == number) return i;
    // The number of rows means not found. It is no valid index, so callers must ask only for rows
    // that exist.
    return f.rows().size();
  }
  test::test_env env;
  test::scripted_print_port port;
  std::function<void(ustaw_druk_form&)> script;
  bool opened = false;
  std::filesystem::path file() const { return printer_list_path(env.rt); }
};

TEST_F(UstawDruk, WithoutAFileEveryRowIsTickedAndSavingWritesAllTwentyFour) {
  // The folder goes as well as the file, so the list read back at the end also proves that the
  // folder was made anew.
  std::filesystem::remove_all(env.rt.family_folder());
  script = [&](ustaw_druk_form& f) {
    EXPECT_EQ(f.caption(), "Ustawienia drukarek");
    ASSERT_EQ(f.rows().size(), 24u);
    for (const auto& r : f.rows()) {
      EXPECT_TRUE(r.choose_before);
      EXPECT_FALSE(r.choose_enabled());
      EXPECT_EQ(r.printer, "");
    }
    EXPECT_EQ(f.rows()[5].caption, "WZ do faktury");
    EXPECT_EQ(f.rows()[9].caption, "WZ do zlecenia");
    f.save();
    EXPECT_TRUE(f.closed());
  };
  ustaw_druk(env.rt, *this);
  ASSERT_TRUE(opened);
  EXPECT_EQ(read_bytes(file()), all_empty());
}

TEST_F(UstawDruk, ChosenPrinterIsSavedOnlyWhileItsBoxIsClear) {
  script = [&](ustaw_druk_form& f) {
    auto wz = row_of("WKS", 4, f), cash = row_of("MNX", 2, f), skl = row_of("SKL", 1, f);
    // The row is still ticked, so this call must not reach the port; the empty list of questions
    // proves it.
    f.choose(wz);  // "?" is off while ticked
    EXPECT_TRUE(port.asked.empty());
    f.set_choose_before(wz, false);
    EXPECT_TRUE(f.rows()[wz].choose_enabled());
    // The answer has to be queued before choose, which asks the port straight away.
    port.choose_next("Laser_WZ");
    f.choose(wz);
    f.set_choose_before(cash, false);
    port.choose_next("Kasa");
    f.choose(cash);
    f.set_choose_before(cash, true);  // ticked again: the name stays in view, not in the file
    EXPECT_EQ(f.rows()[cash].printer, "Kasa");
    // A cleared box without a printer is saved as an empty name, just like a ticked one, so this
    // row comes back ticked at the next opening.
    f.set_choose_before(skl, false);  // cleared, nothing chosen
    f.save();
  };
  ustaw_druk(env.rt, *this);
  std::string expected = all_empty();
  // Swaps one line of the expected file. A line that is not there makes replace throw
  // std::out_of_range, so a misspelt one cannot pass silently.
  auto put = [&](const std::string& line, const std::string& with) {
    expected.replace(expected.find(line), line.size(), with);
  };
  put("\"WKS\"\t4\t\"\"", "\"WKS\"\t4\t\"Laser_WZ\"");
  EXPECT_EQ(read_bytes(file()), expected);
  // Exactly two questions, for WKS 4 and MNX 2: the attempt on the ticked row asked nothing.
  EXPECT_THAT(port.asked,
              ::testing::ElementsAre(print_port::purpose::assign, print_port::purpose::assign));

  // At the next opening the saved row shows its printer, the others are ticked again.
  opened = false;
  script = [&](ustaw_druk_form& f) {
    auto wz = row_of("WKS", 4, f);
    EXPECT_FALSE(f.rows()[wz].choose_before);
    EXPECT_EQ(f.rows()[wz].printer, "Laser_WZ");
    EXPECT_TRUE(f.rows()[row_of("SKL", 1, f)].choose_before);
    EXPECT_TRUE(f.rows()[row_of("MNX", 2, f)].choose_before);
    // A cancelled choice empties the name.
    f.choose(wz);
    // Both queued answers were used up in the first run, so the port now plays a cancelled choice.
    EXPECT_EQ(f.rows()[wz].printer, "");
    f.cancel();
  };
  ustaw_druk(env.rt, *this);
  EXPECT_TRUE(opened);
  // The name was emptied in the form only; cancel leaves the file as the first run wrote it.
  EXPECT_NE(read_bytes(file()).find("Laser_WZ"), std::string::npos);  // not saved
}

TEST_F(UstawDruk, OpeningIgnoresLinesOfNoRowAndTakesTheLastForARow) {
  // MNX 5 and ABC 1 match no row, and the broken line must be skipped without ending the reading,
  // since QRB 4 after it still counts. DLR 2 comes twice and the later name wins. The extra byte
  // at the end must not disturb anything.
  write_bytes(file(),
              "\"MNX\"\t5\t\"Za_daleko\"\r\n"
              "\"ABC\"\t1\t\"Obcy\"\r\n"
              "\"DLR\"\t2\t\"Pierwszy\"\r\n"
              "\"DLR\"\t2\t\"Drugi\"\r\n"
              "broken line\r\n"
              "\"QRB\"\t4\t\"Ostatni\"\r\n\x1a");
  script = [&](ustaw_druk_form& f) {
    for (const auto& r : f.rows()) {
      if (r.code == "DLR" && r.number == 2) {
        EXPECT_EQ(r.printer, "Drugi");
        EXPECT_FALSE(r.choose_before);
      } else if (r.code == "QRB" && r.number == 4) {
        EXPECT_EQ(r.printer, "Ostatni");
      } else {
        EXPECT_TRUE(r.choose_before) << r.code << r.number;
        EXPECT_EQ(r.printer, "");
      }
    }
  };
  ustaw_druk(env.rt, *this);
  EXPECT_TRUE(opened);
}

TEST_F(UstawDruk, AFileThatCannotBeWrittenIsToldAndTheFormStaysOpen) {
  // A folder under the list's own name makes writing fail whatever rights the user running the
  // tests has.
  std::filesystem::create_directory(file());  // a folder where the list goes
  script = [&](ustaw_druk_form& f) {
    f.save();
    EXPECT_FALSE(f.closed());
    EXPECT_FALSE(f.saved());
  };
  ustaw_druk(env.rt, *this);
  // One message also proves that the script ran, as it comes from save.
  ASSERT_EQ(env.ui.messages().size(), 1u);
  EXPECT_THAT(env.ui.messages()[0], test::is_message({.title = "Nic z tego..."}));
}

TEST_F(UstawDruk, WithoutTheFamilyFolderTheFormDoesNotOpen) {
  // A file where the folder should be: it cannot be made.
  auto blocked = env.tmp / "blocked";
  write_bytes(blocked, "");
  // The family folder would lie beneath an ordinary file, so creating it must fail, and the user
  // is told before any form appears.
  env.rt.set_family_folder(blocked / "halvik");
  ustaw_druk(env.rt, *this);
  EXPECT_FALSE(opened);
  const std::string folder = (blocked / "halvik").string();
  ASSERT_EQ(env.ui.messages().size(), 1u);
  EXPECT_THAT(env.ui.messages()[0],
              test::is_message({.text = "Opcja wymaga utworzenia foldera " + folder +
                                        ", w którym zostaną zapisane ustawienia drukarek...",
                                .title = "Nie mogę utworzyć foldera " + folder + "...",
                                .buttons = buttons::ok,
                                .timeout_ms = 4000}));
}

}  // namespace
}  // namespace hlv
