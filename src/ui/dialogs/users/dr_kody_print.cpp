/*
 * Draws a report as a table on the printer, page by page, and tells whether printing could start
 * and finish. Column edges are worked out once from the page width; then each row is drawn at the
 * running height y. When a row would come too near the bottom, the page gets its number and a new
 * one starts with the full heading. The lambdas share y, page_no and the painter's current font,
 * so the order of calls matters.
 */
#include "ui/dialogs/users/dr_kody_print.h"

#include <QFontMetrics>
#include <QPainter>

#include "ui/kit/qt_text.h"

namespace hlv::ui {

bool print_dr_kody(const dr_kody_report& report, QPrinter& printer) {
  QPainter p;
  if (!p.begin(&printer)) return false;
  const QRect page = p.viewport();
  QFont body(QStringLiteral("DejaVu Sans"));
  body.setPointSizeF(8.5);
  QFont bold = body;
  bold.setBold(true);
  QFont title = bold;
  title.setPointSizeF(13);

  // Columns share the page width in proportion to their widths in characters.
  int chars = 0;
  for (const auto& c : report.columns) chars += c.width;
  std::vector<int> x;
  int at = 0;
  for (const auto& c : report.columns) {
    // With widths 10, 30 and 60 on a page 2000 wide, the columns start at 0, 200 and 800.
    // Multiplying before dividing keeps the integer division from rounding to 0. The widths must
    // add up to more than 0.
    x.push_back(page.left() + page.width() * at / chars);
    at += c.width;
  }
  // The extra edge closes the last column, as cell() reads the edge after its own.
  x.push_back(page.right());

  p.setFont(body);
  // A line is 1.3 times the font height, measured for the printer's resolution: 20 gives 26.
  const int line = QFontMetrics(body, &printer).height() * 13 / 10;
  int page_no = 1;
  int y = 0;
  // Draws at the current y in the current font, a quarter line in from both edges, and shortens
  // text that doesn't fit with an ellipsis.
  auto cell = [&](int col, const std::string& text) {
    QRect r(x[static_cast<std::size_t>(col)] + line / 4, y,
            x[static_cast<std::size_t>(col) + 1] - x[static_cast<std::size_t>(col)] - line / 2,
            line);
    QString t = QFontMetrics(p.font(), &printer).elidedText(qs(text), Qt::ElideRight, r.width());
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, t);
  };
  auto heading = [&] {
    y = page.top();
    p.setFont(title);
    p.drawText(QRect(page.left(), y, page.width(), line * 2), Qt::AlignLeft | Qt::AlignVCenter,
               qs(report.title));
    p.setFont(body);
    p.drawText(QRect(page.left(), y, page.width(), line * 2), Qt::AlignRight | Qt::AlignVCenter,
               qs(report.printed));
    y += line * 2;
    p.drawText(QRect(page.left(), y, page.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
               qs(report.company));
    y += line * 3 / 2;
    p.setFont(bold);
    for (std::size_t c = 0; c < report.columns.size(); ++c)
      cell(static_cast<int>(c), report.columns[c].heading);
    y += line;
    p.drawLine(page.left(), y, page.right(), y);
    p.setFont(body);
  };
  auto page_foot = [&] {
    p.drawText(QRect(page.left(), page.bottom() - line, page.width(), line),
               Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Strona %1").arg(page_no));
  };

  heading();
  for (const auto& row : report.rows) {
    // Three lines stay free for the closing rule, the report's footer and the page number, so
    // these fit under the last row without another page.
    if (y + line > page.bottom() - line * 3) {
      // The number is drawn before the page is turned and counted; heading() then sets y back to
      // the top.
      page_foot();
      printer.newPage();
      ++page_no;
      heading();
    }
    for (std::size_t c = 0; c < row.size() && c < report.columns.size(); ++c)
      cell(static_cast<int>(c), row[c]);
    y += line;
  }
  p.drawLine(page.left(), y, page.right(), y);
  y += line / 2;
  p.setFont(bold);
  p.drawText(QRect(page.left(), y, page.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
             qs(report.footer));
  p.setFont(body);
  page_foot();
  return p.end();
}

}  // namespace hlv::ui
