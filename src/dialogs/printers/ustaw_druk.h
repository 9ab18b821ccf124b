// The printer settings form "Ustawienia drukarek": each document row of each module tied to a
// print queue, or left to the print dialog ("wybór przed wydrukiem"), kept in the
// workstation's printer list file (family/print/printer_list.h).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "family/core/runtime.h"

namespace hlv {

class ustaw_druk_form;

class printers_screens {
 public:
  virtual ~printers_screens() = default;
  virtual void open_ustaw_druk(ustaw_druk_form& form) = 0;
};

class ustaw_druk_form {
 public:
  struct row {
    std::string code;  // the module's group
    int number = 0;
    std::string caption;
    bool choose_before = true;  // "wybór przed wydrukiem"
    std::string printer;        // shown whatever the tick box says
    // "?" only while the tick box is clear.
    bool choose_enabled() const { return !choose_before; }
  };

  explicit ustaw_druk_form(runtime& rt);

  std::string caption() const;
  static std::string tick_caption();
  static std::string printer_heading();
  static std::string choose_caption() { return "?"; }
  static std::string save_caption() { return "Zapisz"; }
  static std::string cancel_caption();

  // The opening: every row ticked without a printer, then what the printer list file says.
  void load();
  const std::vector<row>& rows() const { return rows_; }

  void set_choose_before(std::size_t at, bool ticked);
  // "?": the printer choice; a cancelled choice empties the row's printer.
  void choose(std::size_t at);
  // "Zapisz" (both of them): all 24 rows into the file, then the form closes. When the file
  // cannot be written the user is told and the form stays open.
  void save();
  // "Rezygnacja" and Escape.
  void cancel() { closed_ = true; }

  bool closed() const { return closed_; }
  bool saved() const { return saved_; }

 private:
  runtime& rt_;
  std::vector<row> rows_;
  bool closed_ = false;
  bool saved_ = false;
};

// ustaw_druk: makes sure the family folder exists and opens the form; without the folder the
// user is told and nothing opens.
void ustaw_druk(runtime& rt, printers_screens& screens);

}  // namespace hlv
