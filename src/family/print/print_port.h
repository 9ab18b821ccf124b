// What printing asks of the user: the platform's printer choice and print dialog, and the
// window that shows a report written to a file. The Qt program implements it; without one
// there is no dialog to ask, and a print run that needs one does not start.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace hlv {

class print_port {
 public:
  virtual ~print_port() = default;
  // Why the printer is chosen: the printer column of the printer settings form, or the print
  // run that is about to start.
  enum class purpose { assign, print };
  // The chosen print queue's name (Windows-1250), or nothing when the user cancelled.
  virtual std::optional<std::string> choose_printer(purpose why) = 0;
  // Shows a text file of the report; `code_set` is the family code set of its Polish letters
  // ("W", "L", "M", or "N" for plain letters). Returns when the user has closed it.
  virtual void show_text_file(const std::filesystem::path& file, const std::string& title,
                              const std::string& code_set) = 0;
};

}  // namespace hlv
