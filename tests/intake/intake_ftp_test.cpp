// ctest: integration
// Whole intakes over a real FTP server on 127.0.0.1: ours, or the one HLV_TEST_FTP names.
#include <gtest/gtest.h>

#include "family/net/internet.h"
#include "intake/typical_intake.h"
#include "support/servers.h"

namespace hlv {
namespace {

namespace fs = std::filesystem;

void use_ftp(test::intake_env& env, const test::ftp_target& t) {
  auto& v = env.rt.vars();
  v.set("con_on", 1.0);
  v.set("con_name", t.host);
  v.set("con_uid", t.user);
  v.set("con_pwd", t.password);
  v.set("con_fol", t.folder + t.tag);
}

// The office's side: the server's folder on disk when the server is ours, otherwise FTP
// transfers of its own (binary, so that they change no byte).
struct ftp_side : test::exchange_side {
  explicit ftp_side(const test::ftp_target& target) : t(target) {}
  const test::ftp_target& t;
  test::test_env scratch;
  bool keeps_line_ends() const override { return false; }
  std::string remote(const std::string& name) const { return t.folder + t.tag + name; }
  void put(const std::string& name, const std::string& bytes) override {
    if (!t.disk.empty()) return test::write_bytes(t.disk / (t.tag + name), bytes);
    test::write_bytes(scratch.tmp / name, bytes);
    ASSERT_TRUE(FtpPut(scratch.rt, t.host, t.user, t.password, (scratch.tmp / name).string(),
                       remote(name), 2));
  }
  std::optional<std::string> get(const std::string& name) override {
    if (!t.disk.empty()) {
      if (!fs::exists(t.disk / (t.tag + name))) return std::nullopt;
      return test::read_bytes(t.disk / (t.tag + name));
    }
    fs::remove(scratch.tmp / name);
    if (!FtpGet(scratch.rt, t.host, t.user, t.password, remote(name), (scratch.tmp / name).string(),
                2))
      return std::nullopt;
    return test::read_bytes(scratch.tmp / name);
  }
};

struct no_checklist : card_navigator {
  void open_checklist() override {}
};

TEST(IntakeFtp, TypicalIntake) {
  test::test_ftp server;
  test::intake_env env;
  use_ftp(env, server.target());
  ftp_side office(server.target());
  test::typical_intake(env, office);
  EXPECT_TRUE(env.ui.messages().empty());
}

TEST(IntakeFtp, ServerDownShowsTheProbeMessageAndTheLastList) {
  test::own_ftp_server own;
  test::intake_env env;
  use_ftp(env, own.target());
  own.stop();
  test::write_bytes(env.advisor_folder() / "zlecenia.txt",
                    test::read_bytes(test::intake_data("zlecenia.txt")));
  test::model_screens screens(env.rt);
  zlecenia list(env.rt, screens, 2);
  list.activate();
  ASSERT_EQ(env.ui.messages().size(), 1u);
  message m = env.ui.messages()[0];
  EXPECT_EQ(m.text, "Nie można nawiązać połączenia z serwerem...");
  EXPECT_EQ(m.title, "Nic z tego...");
  EXPECT_EQ(m.timeout_ms, 4000);
  EXPECT_EQ(list.row_count(), 12u);
  EXPECT_EQ(list.info_line(), "");
  EXPECT_FALSE(env.ui.current_notice());
  auto notices = env.ui.notices();
  ASSERT_GE(notices.size(), 2u);
  EXPECT_EQ(notices[0].text, "Czekaj, trwa wyczytywanie aktualnej listy zleceń...");
  EXPECT_EQ(notices[1].text, "Nawiązywanie połączenia...");
}

TEST(IntakeFtp, FailedSendKeepsTheRecordForTheNextOpening) {
  test::intake_env env;
  c_zlec rows;
  ASSERT_TRUE(rows.read_file(test::intake_data("zlecenia.txt")));
  no_checklist nav;
  {
    test::own_ftp_server first;
    use_ftp(env, first.target());
    akt_zlec card(env.rt, rows, nav, 4712, 2);
    card.open();
    // No record and no notes yet: one notice for each fetch, and an empty record sent.
    int missing = 0;
    for (const auto& n : env.ui.notices())
      missing += n.text == "Nie można pobrać wskazanego pliku...";
    EXPECT_EQ(missing, 2);
    EXPECT_TRUE(env.ui.messages().empty());
    EXPECT_TRUE(fs::exists(first.target().disk / (first.target().tag + "z_004712.zlc")));

    card.odometer_edited("88000");
    card.tap(card_toggle::fuel_25);
    card.tap_picture(12, 34);
    first.stop();  // the server goes away before "ZAPISZ"
    env.ui.clear();
    card.save();
    EXPECT_TRUE(card.closed());
    ASSERT_FALSE(env.ui.messages().empty());
    message last = env.ui.messages().back();
    EXPECT_EQ(last.text, "Spróbuj ponownie...");
    EXPECT_EQ(last.title, "Transfer nieudany...");
    EXPECT_EQ(last.timeout_ms, 4000);
    ASSERT_TRUE(fs::exists(env.advisor_folder() / "z_004712.zlc"));
  }
  // Another server that holds no record: the card goes on from the one that stayed behind.
  test::own_ftp_server second;
  use_ftp(env, second.target());
  env.clk.advance_seconds(120);
  akt_zlec again(env.rt, rows, nav, 4712, 2);
  again.open();
  EXPECT_EQ(again.odometer_text(), "88000");
  EXPECT_TRUE(again.selected(card_toggle::fuel_25));
  EXPECT_EQ(again.marks(), (std::vector<damage_mark>{{12, 34, true}}));
  EXPECT_FALSE(fs::exists(env.advisor_folder() / "z_004712.zlc"));
  std::string sent =
      test::read_bytes(second.target().disk / (second.target().tag + "z_004712.zlc"));
  auto lines = test::lines_of_text(sent);
  ASSERT_GE(lines.size(), 37u);
  EXPECT_EQ(lines[0], "TIME_REJ  |2026.12.22 09:32:00");
  EXPECT_EQ(lines[3], "LICZNIK   |   88000");
  EXPECT_EQ(lines[4], "PALIWO    | 25");
  EXPECT_EQ(lines[lines.size() - 2], "ZNAK      |   12   34");
}

}  // namespace
}  // namespace hlv
