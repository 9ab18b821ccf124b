/*
 * Lets the user pick a printer and read a report on screen. choose_printer() uses Qt's print
 * dialog only for the choice and hands back the printer's name, without printing. show_text_file()
 * reads the file's bytes, has report_text() convert them by code set, and blocks in a
 * report_text_view until it is closed.
 */
#include "ui/dialogs/printers/qt_print_port.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "family/files/files.h"
#include "family/text/code_sets.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/screen.h"
#include "ui/kit/touch.h"

namespace hlv::ui {

// The QPrinter lives just for the dialog, which writes the choice into it. A cancelled dialog
// gives nullopt, so the caller can tell that from a chosen name.
std::optional<std::string> qt_print_port::choose_printer(purpose why) {
  QPrinter printer;
  QPrintDialog dialog(&printer, current_window());
  // What goes to the queue is a raw job of the program's own lines: pages, copies and a PDF
  // file mean nothing to it, so the dialog offers only the printer.
  dialog.setOptions({});
  if (why == purpose::assign) {
    dialog.setWindowTitle(QStringLiteral("Wybór drukarki"));
    // Nothing is printed now: the button says what it does.
    if (auto* box = dialog.findChild<QDialogButtonBox*>())
      if (QPushButton* ok = box->button(QDialogButtonBox::Ok))
        ok->setText(QStringLiteral("Wybierz"));
  }
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return cp(printer.printerName());
}

// Only the sets "L" and "M" go through cnv_pl(), to "W", which is what qs() is given. With another
// code the bytes go to qs() unchanged.
QString report_text(const std::string& bytes, const std::string& code_set) {
  if (code_set == "L" || code_set == "M") return qs(cnv_pl(bytes, code_set, "W"));
  return qs(bytes);
}

void qt_print_port::show_text_file(const std::filesystem::path& file, const std::string& title,
                                   const std::string& code_set) {
  auto bytes = read_file(file);
  // A file that cannot be read opens as an empty window, not as an error.
  report_text_view view(report_text(bytes.value_or(""), code_set), qs(title), current_window());
  view.exec();
}

report_text_view::report_text_view(const QString& text, const QString& title, QWidget* parent)
    : QDialog(parent), text_(new QPlainTextEdit(this)) {
  setWindowTitle(title);
  setModal(true);
  resize(900, 640);
  text_->setReadOnly(true);
  // Long lines scroll sideways instead of wrapping, so with the fixed-width font the report's
  // columns stay aligned.
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fixed.setPointSize(touch_font_pt - 1);
  text_->setFont(fixed);
  text_->setPlainText(text);
  text_->setAccessibleName(title);
  auto* close = new QPushButton(QStringLiteral("Zamknij"), this);
  make_touch_button(close);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_, 1);
  layout->addLayout(row);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  // Called last, when the layout is in place and the wanted size is set.
  fit_to_screen(this);
}

}  // namespace hlv::ui
