// fisk_fak: the receipt table, or the daily or the period report, sent to the fiscal printer
// as the printer's own frames, ESC P command check-code ESC \, one frame a line, as one raw
// job to the print queue fisk_d_name (or, with fisk_ek, into glob_line).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "family/core/runtime.h"

namespace hlv {

struct fisk_fak_args {
  // The receipt's header text; for the period report (lp_fisk -2) the two dates,
  // "yyyy.mm.dd", the first and the last ten characters.
  std::string description{};
  std::string price_kind = "N";  // "N" net, "M" net with the fisk_ksm letters, else gross
  double advance = 0;
};

// False when direct fiscal printing is off (fisk_opc not "T", no fisk_d_name), when a rate has
// no valid VAT letter or an amount is no number, or when the frames could not be queued
// whole; true otherwise, also when nothing had to be registered.
bool fisk_fak(runtime& rt, const fisk_fak_args& args);

// One frame: ESC P, the command, its check code, ESC \.
std::string fisk_frame(std::string_view command);

// The lines fisk_fak prints for the table as it stands (grouped already), or nothing after
// telling the user of a rate without a valid VAT letter or of an amount that is no number.
std::optional<std::vector<std::string>> fisk_fak_lines(runtime& rt, const fisk_fak_args& args);

}  // namespace hlv
