/*
 * Paints the intake report with one page_writer, which turns millimetres into the printer's units,
 * and writes the PDF and the signature picture. The first page is filled from the top down to the
 * checklist, while the signatures have a fixed place at the foot; the notes get the room between
 * and continue on further pages. The number of pages is worked out before the first page number is
 * drawn. The file writers paint under a temporary name and then move the result into place,
 * returning an empty string on success.
 */
#include "ui/intake/intake_report_print.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPixmap>
#include <system_error>

#include "family/files/files.h"
#include "family/program/colours.h"
#include "ui/intake/akt_zlec_view.h"
#include "ui/kit/qt_colour.h"
#include "ui/kit/qt_text.h"

namespace hlv::ui {

namespace fs = std::filesystem;

namespace {

// Also the step from one line to the next, whatever the font size, and the unit in which the room
// for notes is counted.
constexpr double line_mm = 4.4;  // a line of body text
constexpr QColor ink{0, 0, 0};
constexpr QColor mark_ink{200, 0, 0};

// Lays the report out in millimetres on the printer's page.
class page_writer {
 public:
  // The painter must already be active on the printer, because the viewport is read here once. The
  // factor is device units per millimetre: at 1200 dpi, 1200 / 25.4 is about 47.2.
  page_writer(QPainter& p, QPrinter& printer)
      : p_(p), mm_(printer.resolution() / 25.4), area_(p.viewport()) {
    body_ = QFont(QStringLiteral("DejaVu Sans"));
    body_.setPointSizeF(8.5);
    p_.setFont(body_);
    p_.setPen(ink);
  }
  double mm(double v) const { return v * mm_; }
  double width_mm() const { return area_.width() / mm_; }
  double height_mm() const { return area_.height() / mm_; }
  // Takes millimetres from the top-left corner of the printable area and returns device units,
  // which QPainter expects.
  QRectF box(double x, double y, double w, double h) const {
    return {area_.left() + mm(x), area_.top() + mm(y), mm(w), mm(h)};
  }
  QFont font(double pt, bool bold = false) const {
    QFont f = body_;
    f.setPointSizeF(pt);
    f.setBold(bold);
    return f;
  }
  // One line of text in the box, cut with "..." when it is wider.
  void text(double x, double y, double w, const QString& t, const QFont& f,
            Qt::Alignment align = Qt::AlignLeft, double h = line_mm) {
    p_.setFont(f);
    QRectF r = box(x, y, w, h);
    // Measured for the painter's device, since a point size covers far more units on a printer
    // than on the screen.
    QString shown = QFontMetricsF(f, p_.device()).elidedText(t, Qt::ElideRight, r.width());
    p_.drawText(r, static_cast<int>(align | Qt::AlignVCenter), shown);
  }
  // The text's width in millimetres.
  double width_of(const QString& t, const QFont& f) const {
    return QFontMetricsF(f, p_.device()).horizontalAdvance(t) / mm_;
  }
  // The text broken at blanks into lines of at most `w` millimetres, from y down; at most
  // `max_lines` of them, the last cut with "..." when the text goes on. The lines drawn.
  int wrapped(double x, double y, double w, const QString& t, const QFont& f, int max_lines) {
    // Fills lines greedily. Once max_lines - 1 lines are complete, the remaining words all go into
    // the last one, and text() cuts it. With a limit of 5, the fifth line therefore holds
    // everything after the fourth.
    QStringList lines;
    QString line;
    for (const QString& word : t.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
      // A single word wider than `w` is not broken: it starts a line and is cut when drawn.
      if (!line.isEmpty() && width_of(longer, f) > w && lines.size() + 1 < max_lines) {
        lines << line;
        line = word;
      } else {
        line = longer;
      }
    }
    // Added even when empty, so an empty text still counts as one line and keeps its row's height.
    lines << line;
    for (qsizetype i = 0; i < lines.size(); ++i)
      text(x, y + static_cast<double>(i) * line_mm, w, lines[i], f);
    return static_cast<int>(lines.size());
  }
  void hline(double x, double y, double w, double pen_mm = 0.2) {
    // Text is drawn with the current pen too, so the helpers that change the pen set it back to
    // plain ink before they return.
    p_.setPen(QPen(ink, mm(pen_mm)));
    p_.drawLine(QPointF(area_.left() + mm(x), area_.top() + mm(y)),
                QPointF(area_.left() + mm(x + w), area_.top() + mm(y)));
    p_.setPen(ink);
  }
  void frame(const QRectF& r) {
    p_.setPen(QPen(ink, mm(0.2)));
    p_.setBrush(Qt::NoBrush);
    p_.drawRect(r);
    p_.setPen(ink);
  }
  QPainter& painter() { return p_; }

 private:
  QPainter& p_;
  double mm_;
  QRect area_;
  QFont body_;
};

// The target is in device units, the marks in pixels of the 600 by 400 picture area.
void draw_picture(page_writer& w, const intake_report& r, const QRectF& target) {
  QSize area(picture_area::area_width, picture_area::area_height);
  QPainter& p = w.painter();
  p.drawImage(target, vehicle_picture_image(r.picture, area));
  w.frame(target);
  // One scale serves both directions, so the target must keep the proportions of 3 to 2. At 96 mm
  // wide, a pixel is 0.16 mm, and a mark at x = 300 lands 48 mm from the left edge.
  double scale = target.width() / area.width();
  p.setPen(QPen(mark_ink, w.mm(0.5)));
  p.setBrush(Qt::NoBrush);
  QFont number = w.font(7, true);
  p.setFont(number);
  // Numbers follow the order of the marks in the report, starting at 1.
  for (std::size_t i = 0; i < r.marks.size(); ++i) {
    QPointF at(target.left() + r.marks[i].x * scale, target.top() + r.marks[i].y * scale);
    p.drawEllipse(at, w.mm(1.8), w.mm(1.8));
    p.drawLine(at - QPointF(w.mm(1), 0), at + QPointF(w.mm(1), 0));
    p.drawLine(at - QPointF(0, w.mm(1)), at + QPointF(0, w.mm(1)));
    p.drawText(at + QPointF(w.mm(2.2), -w.mm(1.2)), QString::number(i + 1));
  }
  p.setPen(ink);
}

// How many lines of notes fit in `room` millimetres.
std::size_t notes_fitting(double room) {
  // The first test also catches negative room, which must not be cast to an unsigned count. The
  // small addition stops rounding from losing a line that fits exactly: 44 mm holds 10 lines, even
  // if the division yields slightly less than 10.
  return room < line_mm ? 0 : static_cast<std::size_t>(room / line_mm + 1e-6);
}

// At most `count` of the notes from line `first` on, from y down; the next line to draw.
std::size_t draw_notes(page_writer& w, const intake_report& r, std::size_t first, double y,
                       std::size_t count) {
  // The caller passes the returned index back as `first` for the next page, so no line is skipped
  // or drawn twice.
  QFont f = w.font(8.5);
  std::size_t i = first;
  for (; i < r.notes.size() && i - first < count; ++i, y += line_mm)
    w.text(2, y, w.width_mm() - 4, qs(r.notes[i]), f);
  return i;
}

}  // namespace

QImage vehicle_picture_image(const vehicle_picture& pic, QSize area) {
  QImage out(area, QImage::Format_RGB32);
  out.fill(qc(picture_background));
  QPainter p(&out);
  QPixmap pixmap;
  if (pic.path) pixmap.load(QString::fromStdString(pic.path->string()));
  // Still null when there is no path or the file could not be loaded; both cases show the
  // placeholder.
  if (!pixmap.isNull()) {
    if (pic.stretched)
      p.drawPixmap(QRect(QPoint(0, 0), area), pixmap);
    else
      p.drawPixmap(0, 0, pixmap);  // at its own size, cut off at the edges
  } else {
    p.setPen(qc(picture_placeholder));
    p.drawText(QRect(QPoint(0, 0), area), Qt::AlignCenter | Qt::TextWordWrap,
               qs(pic.placeholder.empty() ? "Brak rysunku " + pic.file : pic.placeholder));
  }
  return out;
}

void draw_signature(QPainter& p, const customer_signature& s, const QRectF& target) {
  // The smaller ratio makes the whole area fit, and the origin then centres it in the direction
  // with room to spare.
  double scale = std::min(target.width() / signature_width, target.height() / signature_height);
  QPointF origin(target.left() + (target.width() - signature_width * scale) / 2,
                 target.top() + (target.height() - signature_height * scale) / 2);
  // Restored at the end, so that the caller's pen and render hints survive.
  p.save();
  // The width follows the scale but never drops below one unit, so a much reduced signature keeps
  // visible strokes.
  QPen pen(Qt::black, std::max(1.0, 3.0 * scale), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setRenderHint(QPainter::Antialiasing);
  for (const signature_stroke& stroke : s.strokes) {
    // A polyline needs two points to show anything; a mere touch is drawn as a dot, made round by
    // the pen's cap.
    if (stroke.size() == 1) {
      p.drawPoint(origin + QPointF(stroke[0].x, stroke[0].y) * scale);
      continue;
    }
    QPolygonF line;
    for (const signature_point& pt : stroke) line << origin + QPointF(pt.x, pt.y) * scale;
    p.drawPolyline(line);
  }
  p.restore();
}

QImage signature_image(const customer_signature& s) {
  QImage out(signature_width, signature_height, QImage::Format_RGB32);
  out.fill(Qt::white);
  QPainter p(&out);
  // The target has the area's own size, so the scale is 1 and the strokes are 3 pixels wide.
  draw_signature(p, s, QRectF(0, 0, signature_width, signature_height));
  return out;
}

std::string write_signature_picture(const customer_signature& s, const fs::path& file) {
  fs::path tmp = temp_name_beside(file);
  // The format is named because QImage would otherwise guess it from the file name's ending, and
  // this is a temporary name.
  if (!signature_image(s).save(QString::fromStdString(tmp.string()), "PNG")) {
    // Receives the clean-up's own error, which is ignored so that the message returned is about
    // the failed save.
    std::error_code ec;
    fs::remove(tmp, ec);
    return "zapis obrazu PNG się nie udał";
  }
  if (auto moved = replace_file(tmp, file); !moved) {
    std::error_code ec;
    fs::remove(tmp, ec);
    return moved.error().message;
  }
  return {};
}

bool print_intake_report(const intake_report& r, QPrinter& printer) {
  // Set before the painter begins, as the writer measures the printable area afterwards. A4 less
  // these margins leaves about 186 by 277 mm, the size used in the examples below.
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                    QMarginsF(12, 10, 12, 10), QPageLayout::Millimeter));
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  page_writer w(painter, printer);
  const double width = w.width_mm();
  const double height = w.height_mm();
  double y = 0;

  // The shop on the left, the order and the time on the right; the shop's lines take what
  // the order leaves.
  const double order_w =
      std::max(w.width_of(qs(r.order), w.font(10.5, true)), w.width_of(qs(r.when), w.font(8.5)));
  // The order's share is capped at half the width. An order text 60 mm wide leaves the shop 186 -
  // 60 - 4 = 122 mm; at the cap it has 89 mm.
  const double company_w = width - std::min(order_w, width * 0.5) - 4;
  // An empty line is not drawn but keeps its place, so the lines after it do not move up.
  for (std::size_t i = 0; i < r.company.size(); ++i)
    if (!r.company[i].empty())
      w.text(0, y + static_cast<double>(i) * line_mm, company_w, qs(r.company[i]),
             w.font(i == 0 ? 10.5 : 8.5, i == 0));
  w.text(width * 0.5, y, width * 0.5, qs(r.order), w.font(10.5, true), Qt::AlignRight);
  w.text(width * 0.5, y + line_mm, width * 0.5, qs(r.when), w.font(8.5), Qt::AlignRight);
  y += 3 * line_mm + 1;
  w.hline(0, y, width, 0.4);
  y += 2;
  w.text(0, y, width, qs(r.title), w.font(13, true), Qt::AlignHCenter, 8);
  y += 10;

  // The facts beside the picture.
  const double pic_w = 96;
  // Keeps the proportions of the picture area, 96 by 64 mm, as draw_picture needs.
  const double pic_h = pic_w * picture_area::area_height / picture_area::area_width;
  const double facts_w = width - pic_w - 4;
  // The labels' column as wide as the widest of them; a long value (a company's name as the
  // customer) goes on on further lines, up to five, which hold the longest the order list has.
  double label_w = 0;
  for (const report_fact& f : r.facts)
    label_w = std::max(label_w, w.width_of(qs(f.label) + QLatin1Char(':'), w.font(8.5)));
  label_w = std::min(label_w + 2, facts_w * 0.5);
  double fy = y;
  for (const report_fact& f : r.facts) {
    w.text(0, fy, label_w, qs(f.label) + QLatin1Char(':'), w.font(8.5));
    int lines = w.wrapped(label_w, fy, facts_w - label_w, qs(f.value), w.font(8.5, true), 5);
    // A value on one line moves the next fact down by 5.2 mm, one on five lines by 22.8 mm.
    fy += lines * line_mm + 0.8;
  }
  draw_picture(w, r, w.box(width - pic_w, y, pic_w, pic_h));
  w.text(width - pic_w, y + pic_h, pic_w, qs(r.picture_caption), w.font(7), Qt::AlignHCenter,
         line_mm);
  // Goes on below whichever is lower, the last fact or the picture's caption.
  y = std::max(fy, y + pic_h + line_mm) + 2;

  // The checklist: item, state, consent.
  const double sign_w = 26;
  const double caption_w = width - 2 * sign_w;
  w.text(0, y, caption_w, qs(r.checklist_title), w.font(9.5, true));
  w.text(caption_w, y, sign_w, qs(r.state_heading), w.font(8, true), Qt::AlignHCenter);
  w.text(caption_w + sign_w, y, sign_w, qs(r.consent_heading), w.font(8, true), Qt::AlignHCenter);
  y += line_mm + 0.5;
  w.hline(0, y, width, 0.3);
  for (const report_check_row& c : r.checklist) {
    if (!c.heading.empty()) {
      y += 0.6;
      w.text(0, y, caption_w, qs(c.heading), w.font(8, true));
      y += line_mm;
    }
    w.text(2, y, 8, qs(c.number), w.font(8));
    w.text(10, y, caption_w - 12, qs(c.caption), w.font(8));
    w.text(caption_w, y, sign_w, qs(c.state), w.font(10, true), Qt::AlignHCenter);
    w.text(caption_w + sign_w, y, sign_w, qs(c.consent), w.font(10, true), Qt::AlignHCenter);
    y += line_mm;
    w.hline(caption_w, y, 2 * sign_w, 0.1);
  }
  y += 2;

  // The signatures at the foot of the page; the notes take what is left between.
  const double sign_h = 30;
  // Leaves room below for the statement, the signature frame, its caption and the page number.
  // With a height of 277 mm the notes end at 227.2 mm.
  const double foot = height - sign_h - 2 * line_mm - 11;
  w.text(0, y, width, qs(r.notes_title), w.font(9.5, true));
  y += line_mm + 0.5;
  w.hline(0, y, width, 0.3);
  std::size_t fits = notes_fitting(foot - y);
  // A report whose notes go on needs the last line here for saying so.
  bool more = fits < r.notes.size();
  // With room for 10 lines and 12 notes, 9 are drawn and the tenth line says that they go on. With
  // no room at all, every note moves to the further pages.
  std::size_t next = draw_notes(w, r, 0, y, more ? (fits > 0 ? fits - 1 : 0) : fits);
  // Further pages: a heading, the notes, the page number at the foot.
  const double more_top = line_mm + 4;
  // At least one, so that the division below is valid and each further page moves the notes
  // forward. A height of 277 mm gives 59 lines.
  const std::size_t per_page =
      std::max<std::size_t>(1, notes_fitting(height - 2 * line_mm - more_top));
  int pages = 1;
  if (more) {
    std::size_t rest = r.notes.size() - next;
    // Rounds up: 3 remaining lines need one more page, 70 need two at 59 lines a page.
    pages += static_cast<int>((rest + per_page - 1) / per_page);
    w.text(2, foot - line_mm, width - 4, qs(r.continues), w.font(8, true));
  }

  double sy = foot + 1;
  QFont small = w.font(7.5);
  painter.setFont(small);
  // Drawn directly, because text() would cut the statement to a single line.
  painter.drawText(w.box(0, sy, width, 9), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                   qs(r.statement));
  sy += 9;
  const double customer_w = width * 0.58;
  QRectF customer = w.box(0, sy, customer_w, sign_h);
  w.frame(customer);
  draw_signature(painter, r.signature, customer.adjusted(w.mm(2), w.mm(2), -w.mm(2), -w.mm(2)));
  w.text(0, sy + sign_h, customer_w, qs(r.customer_signs), w.font(8), Qt::AlignHCenter);
  w.hline(customer_w + 8, sy + sign_h - 2, width - customer_w - 8);
  w.text(customer_w + 8, sy + sign_h, width - customer_w - 8, qs(r.advisor_signs), w.font(8),
         Qt::AlignHCenter);

  // Draws on the current page, so it must run before newPage() is called for the next one. A
  // report of one page gets no number.
  auto page_number = [&](int n) {
    if (pages > 1)
      w.text(0, height - line_mm, width,
             QStringLiteral("%1 %2/%3").arg(qs(r.page_word)).arg(n).arg(pages), w.font(7.5),
             Qt::AlignRight);
  };
  page_number(1);
  for (int n = 2; next < r.notes.size(); ++n) {
    printer.newPage();
    w.text(0, 0, width, qs(r.continued), w.font(10.5, true));
    w.hline(0, line_mm + 2, width, 0.3);
    next = draw_notes(w, r, next, more_top, per_page);
    page_number(n);
  }
  // False here also makes the PDF writer discard its temporary file.
  return painter.end();
}

std::string write_intake_report_pdf(const intake_report& r, const fs::path& file) {
  fs::path tmp = temp_name_beside(file);
  bool ok = false;
  {
    // The inner block destroys the printer before the file is checked and moved, so that nothing
    // still holds it open.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(tmp.string()));
    printer.setDocName(qs(r.title));
    printer.setCreator(QStringLiteral("HLV_KPR_T"));
    ok = print_intake_report(r, printer);
  }
  std::error_code ec;
  // The file is looked for as well, since the printing result alone does not show that it is on
  // disk.
  if (!ok || !fs::exists(tmp, ec)) {
    fs::remove(tmp, ec);
    return "nie można utworzyć pliku PDF";
  }
  if (auto moved = replace_file(tmp, file); !moved) {
    fs::remove(tmp, ec);
    return moved.error().message;
  }
  return {};
}

}  // namespace hlv::ui
