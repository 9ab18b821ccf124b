/*
 * Ties each document of each printer group to a printer, or leaves the choice until printing. The
 * rows are built once, in the constructor; load lays the file's contents over them and save writes
 * all of them back. Code and number together identify a row in both directions. ustaw_druk sees to
 * the folder first, then loads the form and only then opens it.
 */
#include "dialogs/printers/ustaw_druk.h"

#include "family/core/helpers.h"
#include "family/print/print_port.h"
#include "family/print/print_run.h"
#include "family/print/printer_list.h"

namespace hlv {

ustaw_druk_form::ustaw_druk_form(runtime& rt) : rt_(rt) {
  // Numbers start at 1 again in each group, so the third caption of any group has number 3.
  for (const auto& g : printer_groups())
    for (std::size_t i = 0; i < g.captions.size(); ++i)
      rows_.push_back({g.code, static_cast<int>(i + 1), g.captions[i], true, ""});
}

std::string ustaw_druk_form::caption() const {
  return "Ustawienia drukarek";
}
std::string ustaw_druk_form::tick_caption() {
  return "wybór przed wydrukiem";
}
std::string ustaw_druk_form::printer_heading() {
  return "Drukuj bezpośrednio na:";
}
std::string ustaw_druk_form::cancel_caption() {
  return "Rezygnacja";
}

void ustaw_druk_form::load() {
  // Reset before the file is read, so a row the file does not mention, or every row when it cannot
  // be read, ends ticked and without a printer.
  for (auto& r : rows_) {
    r.choose_before = true;
    r.printer.clear();
  }
  auto lines = read_printer_list(printer_list_path(rt_));
  if (!lines) return;
  for (const auto& l : *lines) {
    for (auto& r : rows_) {
      if (r.code != l.code || r.number != l.number) continue;
      r.printer = std::string(rtrim(l.printer));
      r.choose_before = r.printer.empty();
    }
  }
}

void ustaw_druk_form::set_choose_before(std::size_t at, bool ticked) {
  if (at < rows_.size()) rows_[at].choose_before = ticked;
}

void ustaw_druk_form::choose(std::size_t at) {
  if (at >= rows_.size() || !rows_[at].choose_enabled()) return;
  print_port* port = rt_.printing().port();
  std::optional<std::string> chosen;
  if (port) chosen = port->choose_printer(print_port::purpose::assign);
  // Having no print port ends like a cancelled choice, with an empty name; the tick box stays
  // clear until a load after saving ticks it.
  rows_[at].printer = chosen.value_or("");
}

void ustaw_druk_form::save() {
  std::vector<printer_row> out;
  // A ticked row goes out with an empty printer even while the form still shows a name, so that
  // load ticks it again.
  for (const auto& r : rows_)
    out.push_back({r.code, r.number, r.choose_before ? std::string() : r.printer});
  if (auto written = write_printer_list(printer_list_path(rt_), out); !written) {
    tell_failure(rt_.ui(), "Nie mogę zapisać ustawień drukarek w pliku " +
                               printer_list_path(rt_).string() + ":\n" + written.error().message);
    return;
  }
  saved_ = true;
  closed_ = true;
}

void ustaw_druk(runtime& rt, printers_screens& screens) {
  const auto folder = rt.family_folder();
  std::error_code ec;
  // The error code keeps this call from throwing; whether the folder can be used is decided by the
  // directory test that follows.
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
    const std::string name = folder.string();
    rt.ui().show_message({"Opcja wymaga utworzenia foldera " + name +
                              ", w którym zostaną zapisane ustawienia drukarek...",
                          "Nie mogę utworzyć foldera " + name + "...", buttons::ok,
                          icon::exclamation, failure_timeout_ms});
    return;
  }
  ustaw_druk_form form(rt);
  form.load();
  screens.open_ustaw_druk(form);
}

}  // namespace hlv
