// The user list printed into a PDF, as the print dialog's "print to file" does, and read back
// with poppler's tools.
#include "ui/dialogs/users/dr_kody_print.h"

#include <gtest/gtest.h>

#include "support/command_output.h"
#include "support/test_env.h"
#include "ui/kit/qt_text.h"

namespace hlv {
namespace {

// Prints a report of ninety users to a PDF without a dialog, then checks the file through its
// extracted text, its page count and a rendered first page. It needs pdftotext, pdfinfo and
// pdftoppm on the machine.
TEST(DrKodyPrint, ReportReachesThePdfWithEveryUserOnItsPages) {
  test::temp_folder tmp;
  dr_kody_report r;
  r.title = ui::cp(QStringLiteral("Lista użytkowników systemu WKS"));
  r.company = "Auto-Serwis Demo ul. Polna 1";
  r.printed = "Wydruk z dnia: 2026.12.22 09:30:00";
  r.columns = {{"Lp.", 4}, {"Login", 6}, {"Nazwisko", 20}};
  // Numbered names make the last row recognisable, so finding Nazwisko90 shows that the list was
  // not cut at a page end.
  for (int i = 1; i <= 90; ++i)
    r.rows.push_back(
        {std::to_string(i) + ".", "U" + std::to_string(i), "Nazwisko" + std::to_string(i)});
  r.footer = "Razem: 90";
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageOrientation(QPageLayout::Landscape);
  std::string pdf = (tmp / "kody.pdf").string();
  printer.setOutputFileName(QString::fromStdString(pdf));
  ASSERT_TRUE(ui::print_dr_kody(r, printer));

  auto text = test::command_output("pdftotext -layout '" + pdf + "' -");
  ASSERT_TRUE(text.has_value());
  EXPECT_NE(text->find("Lista użytkowników systemu WKS"), std::string::npos);
  // The space after U1 keeps U10 to U19 from matching.
  EXPECT_NE(text->find("U1 "), std::string::npos);
  EXPECT_NE(text->find("Nazwisko90"), std::string::npos);
  EXPECT_NE(text->find("Razem: 90"), std::string::npos);
  EXPECT_NE(text->find("Strona 2"), std::string::npos);  // ninety rows take more than a page
  // Every page carries the headings.
  int headings = 0;
  // The search goes on one character past each hit. No user row contains "Login", so each hit is a
  // column heading, and the count can be compared with the number of pages.
  for (auto at = text->find("Login"); at != std::string::npos; at = text->find("Login", at + 1))
    ++headings;
  // sed keeps just the number from the Pages line, ready for stoi.
  auto pages = test::command_output("pdfinfo '" + pdf + "' | sed -n 's/^Pages: *//p'");
  ASSERT_TRUE(pages.has_value());
  EXPECT_GE(headings, 2);
  EXPECT_EQ(headings, std::stoi(*pages));
  // Draws page one at a low resolution. Just the success of the command is checked, not the
  // picture.
  ASSERT_TRUE(test::command_output("pdftoppm -r 40 -png -f 1 -l 1 '" + pdf + "' '" +
                                   (tmp / "page").string() + "'"));
}

}  // namespace
}  // namespace hlv
