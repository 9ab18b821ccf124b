// Printing's questions asked with Qt: the print dialog (Qt PrintSupport, whose printers are
// the system's print queues) and a window that shows a report file.
#pragma once

#include <QDialog>
#include <QPlainTextEdit>

#include "family/print/print_port.h"

namespace hlv::ui {

class qt_print_port : public print_port {
 public:
  std::optional<std::string> choose_printer(purpose why) override;
  void show_text_file(const std::filesystem::path& file, const std::string& title,
                      const std::string& code_set) override;
};

// The report file as text: its Polish letters from `code_set` to what the screen shows.
QString report_text(const std::string& bytes, const std::string& code_set);

// The text window of a report: read-only, in a fixed-width font, closed by its button or
// Escape.
class report_text_view : public QDialog {
  Q_OBJECT
 public:
  report_text_view(const QString& text, const QString& title, QWidget* parent = nullptr);
  QPlainTextEdit* text() const { return text_; }

 private:
  QPlainTextEdit* text_;
};

}  // namespace hlv::ui
