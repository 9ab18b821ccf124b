// Printing text reports: sprawdz_druk starts a print run on the route pri_prn, ldr prints a
// line, stop_druk ends the run; and dymo_lab_dr prints a label through the label program.
//
// Routes: "0" the report file RAPORT.TXT in the current folder, shown in a text window when
// the run ends; "W" the print queue chosen in the print dialog; a number n the parallel port
// LPTn (its device: dev_lptn, see port_device). Output to a queue or a port is raw: the
// printer control texts reach the printer as they are.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "family/core/runtime.h"
#include "family/print/print_line.h"

namespace hlv {

inline constexpr const char* report_file_name = "RAPORT.TXT";

// Sets the control texts for pri_prt and starts the print run on the route pri_prn. True when
// printing can start: always for the report file; for "W" when a printer was chosen (a
// cancelled print dialog prints nothing); for a port when its printer is ready.
bool sprawdz_druk(runtime& rt);

// Ends the print run: its lines go out as one job. With the route "0" the report file is then
// shown. A run whose output could not go out is reported to the user.
void stop_druk(runtime& rt);

// Prints one line: converted from Windows-1250 to the printer's code set pd_tppl ("W", "L",
// "M", "N"; anything else becomes "N"), then with fisk_ek true appended with CR LF to
// glob_line, otherwise sent with CR LF to the print run. Without an argument, an empty line.
void ldr(runtime& rt, std::optional<std::string_view> line = std::nullopt);
// Prints the report line built so far and starts the next.
void ldr(runtime& rt, print_line& line);

// Runs the label program HV_LAB_PRINT.EXE of the folder std_lab_pth, when it is there, with
// the label type, the data file and the label printer std_lab_drk, and waits for it; then
// deletes the data file. Always true.
bool dymo_lab_dr(runtime& rt, std::string_view type, std::string_view data_file);

}  // namespace hlv
