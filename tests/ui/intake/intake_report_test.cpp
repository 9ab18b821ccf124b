// The intake report as the customer gets it: saved from the card as a PDF and read back with
// poppler's tools, as text (pdftotext) and as a picture of the page (pdftoppm).
#include <gtest/gtest.h>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <set>

#include "intake/outbox.h"
#include "support/intake_report_fixture.h"
#include "support/message_matcher.h"
#include "support/qt_app.h"
#include "ui/intake/intake_report_print.h"

namespace hlv {
namespace {

namespace fs = std::filesystem;

// The lines of `text` that hold every one of `parts`, in that order.
bool has_line_with(const std::string& text, std::initializer_list<std::string> parts) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    std::size_t at = 0;
    bool all = true;
    for (const std::string& p : parts) {
      at = line.find(p, at);
      if (at == std::string::npos) {
        all = false;
        break;
      }
      at += p.size();
    }
    if (all) return true;
    start = end + 1;
  }
  return false;
}

// The first page as a picture, 50 pixels to the inch.
QImage page_picture(const fs::path& pdf, const fs::path& stem) {
  EXPECT_TRUE(test::command_output("pdftoppm -r 50 -png -f 1 -l 1 -singlefile '" + pdf.string() +
                                   "' '" + stem.string() + "'"));
  return QImage(QString::fromStdString(stem.string() + ".png"));
}

// Pixels in `r` (fractions of the page) darker than mid-grey, and those clearly red.
struct ink_count {
  int dark = 0, red = 0;
};
ink_count ink_in(const QImage& page, QRectF r) {
  ink_count n;
  QRect px(static_cast<int>(r.left() * page.width()), static_cast<int>(r.top() * page.height()),
           static_cast<int>(r.width() * page.width()),
           static_cast<int>(r.height() * page.height()));
  for (int y = px.top(); y <= px.bottom(); ++y)
    for (int x = px.left(); x <= px.right(); ++x) {
      QColor c = page.pixelColor(x, y);
      n.dark += c.lightness() < 100;
      n.red += c.red() > 150 && c.green() < 90 && c.blue() < 90;
    }
  return n;
}

struct IntakeReport : ::testing::Test {
  test::test_env env;
  test::report_card card{env};
};

TEST_F(IntakeReport, TypicalIntakeOnOneA4PageWithTheCustomersSignature) {
  card.use_share();
  card.open();
  akt_zlec& m = *card.model;
  m.odometer_edited("123456");
  m.tap(card_toggle::fuel_75);
  m.tap(card_toggle::test_drive_tak);
  m.tap(card_toggle::wash_nie);
  m.tap_picture(150, 150);
  m.tap_picture(450, 200);
  m.tap_picture(300, 100);
  m.tap_mark(2);  // unticked: not on the report
  checklist_table t{};
  t[2] = {1, -1};   // 3. pasy bezpieczeństwa: state +, consent -
  t[10] = {-1, 1};  // 11. ogumienie
  store_tb_wyn(env.rt, t);
  m.notes_edited(ui::cp(QStringLiteral("Rysa na prawym błotniku\nKlient prosi o telefon")));
  card.view->findChild<QTabWidget*>()->setCurrentIndex(1);
  card.sign();
  ASSERT_FALSE(m.signature().empty());
  const std::string record = test::read_bytes(card.share / intake_record_name(4711));

  card.choose(QStringLiteral("Zapisz PDF"));
  const fs::path pdf = card.advisor_folder() / "z_004711.pdf";
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_TRUE(env.ui.messages().empty());
  ASSERT_FALSE(env.ui.notices().empty());
  EXPECT_EQ(env.ui.notices().back().text,
            ui::cp(QStringLiteral("Wydruk przyjęcia zapisano w pliku doks_000001\\z_004711.pdf.")));
  EXPECT_EQ(test::pdf_pages(pdf), 1);

  std::string text = test::pdf_text(pdf);
  for (const char* part : {"Auto-Serwis Łąka", "ul. Polna 1", "00-001 Warszawa",
                           "Zlecenie nr 4711/1 z dnia 2026.12.20", "Przyjęcie: 2026.12.22 09:30:00",
                           "PROTOKÓŁ PRZYJĘCIA POJAZDU DO SERWISU", "WE 12345 - osobowy",
                           "Jan Kowalski", "Rysa na prawym błotniku", "Klient prosi o telefon",
                           "oświetlenie wewnętrzne", "stan ogólny, mocowanie zespołów",
                           "OCENA WNĘTRZA", "Podpis klienta", "Podpis doradcy serwisowego"})
    EXPECT_NE(text.find(part), std::string::npos) << part;
  EXPECT_TRUE(has_line_with(text, {"Marka i model:", "Skoda Octavia"}));
  EXPECT_TRUE(has_line_with(text, {"Stan licznika:", "123456 km"}));
  EXPECT_TRUE(has_line_with(text, {"Stan paliwa:", "75%"}));
  EXPECT_TRUE(has_line_with(text, {"Jazda próbna:", "TAK"}));
  EXPECT_TRUE(has_line_with(text, {"Mycie pojazdu:", "NIE"}));
  EXPECT_TRUE(has_line_with(text, {"Sprzątanie wnętrza:", "NIE"}));
  EXPECT_TRUE(has_line_with(text, {"Zaznaczone uszkodzenia:", "2"}));
  EXPECT_TRUE(has_line_with(text, {"Doradca serwisowy:", "Jan Nowak"}));
  EXPECT_TRUE(has_line_with(text, {"3.", "pasy bezpieczeństwa", "+", "-"}));
  EXPECT_TRUE(has_line_with(text, {"11.", "ogumienie, felgi, kołpaki", "-", "+"}));
  EXPECT_FALSE(has_line_with(text, {"1.", "oświetlenie wewnętrzne", "+"}));

  // The signature picture beside the record: the strokes in black on white.
  QImage kept(QString::fromStdString((card.advisor_folder() / "z_004711_podpis.png").string()));
  ASSERT_FALSE(kept.isNull());
  EXPECT_EQ(kept.size(), QSize(signature_width, signature_height));
  EXPECT_GT(ink_in(kept, {0, 0, 1, 1}).dark, 500);

  // On the page: the signature in its box at the foot, two red marks on the picture.
  QImage signed_page = page_picture(pdf, card.env.tmp / "signed");
  ASSERT_FALSE(signed_page.isNull());
  EXPECT_GT(ink_in(signed_page, {0, 0, 1, 0.45}).red, 20);
  const QRectF signature_box{0.08, 0.86, 0.5, 0.1};
  int with = ink_in(signed_page, signature_box).dark;
  m.clear_signature();
  m.tap_mark(0);
  m.tap_mark(1);
  card.choose(QStringLiteral("Zapisz PDF"));
  QImage unsigned_page = page_picture(pdf, card.env.tmp / "unsigned");
  EXPECT_GT(with, ink_in(unsigned_page, signature_box).dark + 100);
  EXPECT_EQ(ink_in(unsigned_page, {0, 0, 1, 0.45}).red, 0);
  // Clearing the area does not remove the signature kept for the report printed before.
  EXPECT_TRUE(fs::exists(card.advisor_folder() / "z_004711_podpis.png"));

  // The record is as the office reads it, and the report went nowhere else.
  EXPECT_EQ(test::read_bytes(card.share / intake_record_name(4711)), record);
  EXPECT_FALSE(fs::exists(card.share / "z_004711.pdf"));
  EXPECT_FALSE(fs::exists(card.advisor_folder() / intake_record_name(4711)));
  EXPECT_TRUE(waiting_reports(env.rt, 1).empty());
}

TEST_F(IntakeReport, LongNotesGoOnOnFurtherPages) {
  card.open();
  std::string notes;
  for (int i = 1; i <= 60; ++i) notes += "Uwaga numer " + std::to_string(i) + "\n";
  card.model->notes_edited(notes);
  fs::path pdf = env.tmp / "long.pdf";
  ASSERT_EQ(ui::write_intake_report_pdf(card.model->report(), pdf), "");
  EXPECT_EQ(test::pdf_pages(pdf), 2);
  std::string text = test::pdf_text(pdf);
  std::set<std::string> lines;
  for (const QString& l : QString::fromStdString(text).split(QRegularExpression("[\n\f]")))
    lines.insert(l.trimmed().toStdString());
  for (int i = 1; i <= 60; ++i) EXPECT_TRUE(lines.count("Uwaga numer " + std::to_string(i))) << i;
  EXPECT_NE(text.find("Uwagi - ciąg dalszy (zlecenie nr 4711)"), std::string::npos);
  EXPECT_NE(text.find("Strona 2/2"), std::string::npos);
  EXPECT_NE(text.find("Dalsze uwagi na następnej stronie."), std::string::npos);
  // The signatures stay on the first page, at its foot.
  std::size_t page_break = text.find('\f');
  ASSERT_NE(page_break, std::string::npos);
  EXPECT_LT(text.find("Podpis klienta"), page_break);
}

// A company's long name as the customer goes on on further lines of its column, and a long
// shop name stops short of the order number: neither is cut, nor do they overlap.
TEST_F(IntakeReport, LongNamesAreNotCut) {
  card.open();
  intake_report r = card.model->report();
  const QString customer = QStringLiteral(
      "[1204] - Przedsiębiorstwo Handlowo-Usługowe \"Transport i Spedycja\" Sp. z o.o.");
  const QString shop = QStringLiteral("Auto-Serwis Łąka - Autoryzowana Stacja Obsługi");
  for (report_fact& f : r.facts)
    if (f.label == "Klient") f.value = ui::cp(customer);
  r.company[0] = ui::cp(shop);
  fs::path pdf = env.tmp / "long_names.pdf";
  ASSERT_EQ(ui::write_intake_report_pdf(r, pdf), "");
  // pdftotext gives UTF-8.
  std::string text = test::pdf_text(pdf);
  EXPECT_EQ(text.find("…"), std::string::npos);
  EXPECT_TRUE(has_line_with(text, {shop.toStdString(), "Zlecenie nr 4711/1 z dnia 2026.12.20"}));
  for (const QString& word : customer.split(QLatin1Char(' ')))
    EXPECT_NE(text.find(word.toStdString()), std::string::npos) << word.toStdString();
  EXPECT_TRUE(has_line_with(text, {"Stan licznika:", "0 km"}));
  EXPECT_EQ(test::pdf_pages(pdf), 1);
}

// "ZAPISZ" keeps the signature as a picture beside the record; the record is the one an
// unsigned intake gives, byte for byte.
TEST_F(IntakeReport, ASignedIntakeIsSavedAsTheSameRecordWithItsSignatureBeside) {
  card.use_share();
  auto save = [&](bool signed_) {
    card.open();
    card.model->odometer_edited("55000");
    if (signed_) card.sign();
    QPushButton* zapisz = test::button(card.view.get(), "ZAPISZ");
    ASSERT_NE(zapisz, nullptr);
    zapisz->click();
    ASSERT_TRUE(card.model->closed());
  };
  save(false);
  const std::string unsigned_record = test::read_bytes(card.share / intake_record_name(4711));
  EXPECT_FALSE(fs::exists(card.advisor_folder() / "z_004711_podpis.png"));
  save(true);
  EXPECT_EQ(test::read_bytes(card.share / intake_record_name(4711)), unsigned_record);
  QImage kept(QString::fromStdString((card.advisor_folder() / "z_004711_podpis.png").string()));
  ASSERT_FALSE(kept.isNull());
  EXPECT_GT(ink_in(kept, {0, 0, 1, 1}).dark, 500);
  EXPECT_FALSE(fs::exists(card.share / "z_004711_podpis.png"));
}

TEST_F(IntakeReport, AReportThatCannotBeWrittenIsToldAndNothingIsLeftBehind) {
  card.open();
  fs::remove_all(card.advisor_folder());
  card.choose(QStringLiteral("Zapisz PDF"));
  ASSERT_EQ(env.ui.messages().size(), 1u);
  EXPECT_THAT(env.ui.messages()[0],
              test::is_message({.text = ::testing::StartsWith(ui::cp(
                                    QStringLiteral("Nie mogę zapisać wydruku przyjęcia ")))}));
  EXPECT_FALSE(fs::exists(card.advisor_folder()));
}

}  // namespace
}  // namespace hlv
