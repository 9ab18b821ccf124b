// ctest: integration
// The report sent to the office (con_pdf) through the outbox, against real FTP servers on
// 127.0.0.1: pyftpdlib, and pure-ftpd, which changes the line ends of text transfers.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "intake/outbox.h"
#include "support/intake_report_fixture.h"
#include "support/servers.h"

namespace hlv {
namespace {

namespace fs = std::filesystem;

// Runs each test once per server kind. The server is created in SetUp and not as a plain member,
// because a kind that is unavailable on the machine has to skip the test with its reason before
// anything is started. card is built on env and so is declared after it.
struct ReportToTheOffice : ::testing::TestWithParam<test::ftp_server_kind> {
  void SetUp() override {
    if (auto why = test::ftp_server_unavailable(GetParam())) GTEST_SKIP() << *why;
    server = std::make_unique<test::own_ftp_server>(GetParam());
    test::use_ftp_exchange(env.rt, server->target());
    env.rt.vars().set("con_pdf", 1.0);
  }
  // Files lie on the server under the server's tag followed by their name, so tests give the bare
  // name here but need the tag when they look in exchange().
  fs::path on_server(const std::string& name) const {
    return server->target().disk / (server->target().tag + name);
  }
  // The exchange folder's files and their bytes.
  std::map<std::string, std::string> exchange() const {
    // A map sorts by name, so two snapshots compare equal whatever order the directory is listed
    // in.
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(server->target().disk))
      if (e.is_regular_file()) out[e.path().filename().string()] = test::read_bytes(e.path());
    return out;
  }
  test::test_env env;
  test::report_card card{env};
  std::unique_ptr<test::own_ftp_server> server;
};

TEST_P(ReportToTheOffice, ThePdfArrivesWholeBesideTheRecordAndNothingElseChanges) {
  card.open();
  card.sign();
  // Taken after opening and signing, so the order's record is already there and the later
  // difference is due to the report alone.
  std::map<std::string, std::string> before = exchange();
  ASSERT_TRUE(before.count(server->target().tag + "z_004711.zlc"));
  env.ui.clear();

  card.choose(QStringLiteral("Zapisz PDF"));
  EXPECT_TRUE(env.ui.messages().empty());
  ASSERT_FALSE(env.ui.notices().empty());
  EXPECT_EQ(env.ui.notices().back().text,
            ui::cp(QStringLiteral("Wydruk przyjęcia zapisano w pliku doks_000001\\z_004711.pdf. "
                                  "Wysłano go do wymiany.")));
  const std::string pdf = test::read_bytes(card.advisor_folder() / "z_004711.pdf");
  ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
  // Byte for byte, although the server converts the line ends of text transfers.
  std::map<std::string, std::string> after = exchange();
  EXPECT_EQ(after[server->target().tag + "z_004711.pdf"], pdf);
  // With the PDF taken out, the remaining names and bytes must equal the first snapshot; this
  // catches a changed record as well as a stray extra file.
  after.erase(server->target().tag + "z_004711.pdf");
  EXPECT_EQ(after, before);
  EXPECT_TRUE(waiting_reports(env.rt, 1).empty());
  EXPECT_EQ(test::pdf_pages(on_server("z_004711.pdf")), 1);
}

TEST_P(ReportToTheOffice, AReportSavedWhileTheServerIsDownWaitsForTheNextRound) {
  card.open();
  // The server goes down only after the card has opened, so the failure meets the report and not
  // the opening.
  server->stop();
  env.ui.clear();
  card.choose(QStringLiteral("Zapisz PDF"));
  ASSERT_FALSE(env.ui.notices().empty());
  EXPECT_EQ(env.ui.notices().back().text,
            ui::cp(QStringLiteral("Wydruk przyjęcia zapisano w pliku doks_000001\\z_004711.pdf. "
                                  "Czeka na wysłanie do wymiany.")));
  EXPECT_EQ(waiting_reports(env.rt, 1), std::set<int>{4711});
  EXPECT_FALSE(fs::exists(on_server("z_004711.pdf")));

  // A second report of the order replaces the one that waits.
  card.model->odometer_edited("4321");
  card.choose(QStringLiteral("Zapisz PDF"));
  // Waiting reports are a set of order numbers: saving 4711 twice leaves one entry, and the round
  // below therefore sends one report, not two.
  EXPECT_EQ(waiting_reports(env.rt, 1), std::set<int>{4711});

  server->restart();
  // The round is run by hand here; it must send the report and leave nothing failed or waiting.
  outbox_round_result r = outbox_round(env.rt);
  EXPECT_EQ(r.reports, 1);
  EXPECT_EQ(r.failed, 0);
  EXPECT_EQ(r.waiting, 0);
  EXPECT_TRUE(waiting_reports(env.rt, 1).empty());
  // The copy in the advisor folder is the reference: the server must hold the same bytes.
  const std::string kept = test::read_bytes(card.advisor_folder() / "z_004711.pdf");
  EXPECT_EQ(test::read_bytes(on_server("z_004711.pdf")), kept);
  EXPECT_NE(test::pdf_text(on_server("z_004711.pdf")).find("4321 km"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Servers, ReportToTheOffice,
                         ::testing::Values(test::ftp_server_kind::pyftpdlib,
                                           test::ftp_server_kind::pure_ftpd),
                         [](const auto& p) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, and each must be unique, hence "pure_ftpd" with an underscore.
                           return p.param == test::ftp_server_kind::pyftpdlib
                                      ? std::string("pyftpdlib")
                                      : std::string("pure_ftpd");
                         });

}  // namespace
}  // namespace hlv
