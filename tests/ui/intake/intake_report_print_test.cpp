// ctest: integration
// The intake report printed through the print dialog onto a print server of the test's own,
// whose queue keeps each job as the bytes it received; with con_pdf on, what went to paper
// also goes to the share as the exchange folder.
#include <gtest/gtest.h>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <map>

#include "family/files/files.h"
#include "intake/outbox.h"
#include "support/cups_server.h"
#include "support/intake_report_fixture.h"
#include "support/qt_app.h"

namespace hlv {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> files_in(const fs::path& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.is_regular_file()) out[e.path().filename().string()] = test::read_bytes(e.path());
  return out;
}

// Answers the next print dialog: the queue `queue` and OK, or Cancel when `queue` is empty.
void answer_print_dialog(const QString& queue) {
  test::when_modal([queue](QWidget* w) {
    auto* box = w->findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    if (queue.isEmpty()) return box->button(QDialogButtonBox::Cancel)->click();
    for (auto* c : w->findChildren<QComboBox*>())
      if (int at = c->findText(queue); at >= 0) c->setCurrentIndex(at);
    box->button(QDialogButtonBox::Ok)->click();
  });
}

TEST(IntakeReportPrint, ThePrinterGetsTheReportAndWithConPdfTheShareGetsItsPdf) {
  test::own_cups_server server({"Recepcja"});
  test::test_env env;
  test::report_card card{env};
  card.use_share();
  env.rt.vars().set("con_pdf", 1.0);
  card.open();
  card.model->odometer_edited("123456");
  card.sign();
  const std::map<std::string, std::string> before = files_in(card.share.path());
  ASSERT_TRUE(before.count(intake_record_name(4711)));
  env.ui.clear();

  // A cancelled dialog prints nothing and keeps nothing.
  answer_print_dialog({});
  card.choose(QStringLiteral("Drukuj..."));
  EXPECT_FALSE(fs::exists(card.advisor_folder() / "z_004711.pdf"));
  EXPECT_EQ(files_in(card.share.path()), before);

  answer_print_dialog(QStringLiteral("Recepcja"));
  card.choose(QStringLiteral("Drukuj..."));
  std::vector<std::string> jobs = server.jobs("Recepcja");
  ASSERT_EQ(jobs.size(), 1u);
  const fs::path printed = env.tmp / "printed.pdf";
  write_file_atomic(printed, jobs[0]);
  EXPECT_EQ(test::pdf_pages(printed), 1);
  const std::string text = test::pdf_text(printed);
  for (const char* part :
       {"Zlecenie nr 4711/1 z dnia 2026.12.20", "123456 km", "LISTA KONTROLNA", "Podpis klienta"})
    EXPECT_NE(text.find(part), std::string::npos) << part;

  // The same report as PDF in the advisor folder and beside the record in the share; the
  // rest of the share as it was.
  EXPECT_TRUE(env.ui.messages().empty());
  const std::string pdf = test::read_bytes(card.advisor_folder() / "z_004711.pdf");
  ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_NE(test::pdf_text(card.advisor_folder() / "z_004711.pdf").find("123456 km"),
            std::string::npos);
  std::map<std::string, std::string> after = files_in(card.share.path());
  EXPECT_EQ(after["z_004711.pdf"], pdf);
  after.erase("z_004711.pdf");
  EXPECT_EQ(after, before);
  EXPECT_TRUE(waiting_reports(env.rt, 1).empty());
  EXPECT_TRUE(fs::exists(card.advisor_folder() / "z_004711_podpis.png"));
}

}  // namespace
}  // namespace hlv
