// fisk_hd: registers the receipt table on the fiscal printer through the fiscal communication
// program fisk_phd. The request is a file of tagged records in the signed-in user's folder,
//
//   @BEG@OPSOlej silnikowy x2.0@BRT12345@VAT0@END ... @BEG@FRM6@END@BEG@UW1...@END
//
// (gross amounts in grosze, the VAT letter A..G as the digit 0..6); fisk_phd is given the
// printer's connection and the request file, and leaves its answer in the same file, "GOTOWE"
// first on success.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "family/core/runtime.h"

namespace hlv {

struct fisk_hd_args {
  std::string description{};
  std::string price_kind = "N";  // "N" net prices, "B" gross prices
  double advance = 0;
  std::string payment_form = "6";
  std::string remark1{}, remark2{};
};

// True on success or when nothing had to be registered; every failure is told the user.
bool fisk_hd(runtime& rt, const fisk_hd_args& args = {});

// The request text for the table as it stands (grouped already), or nothing after telling
// the user of a rate without a valid VAT letter or of an amount that is no number.
std::optional<std::string> fisk_hd_request(runtime& rt, const fisk_hd_args& args);

// The request file: the user's folder, "PAR_", the last four digits of the employee number
// in six, the last four characters of the seconds since midnight right-aligned in ten, ".FSK"
// (blanks in it before 1000 seconds).
std::filesystem::path fisk_request_file(const runtime& rt);

}  // namespace hlv
