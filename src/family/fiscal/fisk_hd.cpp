/*
 * Registers a receipt by handing a file of tagged text to an outside program and reading the reply
 * from that same file. fisk_hd groups the table, lets fisk_hd_request build the text, finds the
 * program, puts the file in place with place_request, runs the program and waits for it. Text and
 * program come before the file, so a failure in either leaves no request behind. Once the program
 * has run, the file is removed whatever the reply.
 */
#include "family/fiscal/fisk_hd.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

#include "family/core/decimal.h"
#include "family/core/existing_file.h"
#include "family/core/helpers.h"
#include "family/core/number_text.h"
#include "family/core/outside_program.h"
#include "family/files/files.h"
#include "family/fiscal/receipt.h"
#include "family/text/code_sets.h"

namespace hlv {

namespace {

// '@' opens the tags of the request, so it may not occur in a description. The cut to width comes
// last and can take off the quantity too: "Olej @1" with quantity 2 gives "Olej 1 x2.0" at width
// 40 and "Olej 1" at width 6.
std::string line_description(const receipt_line& l, std::size_t width) {
  std::string d;
  for (char c : l.description)
    if (c != '@' && c != '"') d += c;
  d = std::string(trim(cnv_pl(d, "W", "N")));
  if (l.quantity != 1) d += " x" + std::string(trim(str(l.quantity, 20, 1)));
  return std::string(rtrim(std::string_view(d).substr(0, width)));
}

// The request goes into place under its own name only if no request of that name waits there
// already: a receipt still pending is never overwritten. A folder without hard links (some
// network shares) takes a rename that refuses to replace, and a folder that knows neither a
// rename after a look.
enum class placed { yes, pending, failed };

placed place_request(const std::filesystem::path& file, const std::string& text) {
  auto temp = temp_name_beside(file);
  if (!write_file_atomic(temp, text)) return placed::failed;
  // link refuses a name that exists, and the text is complete beforehand, so the program finds
  // either no request or a whole one. EEXIST skips the fallbacks below and ends as pending.
  int rc = ::link(temp.c_str(), file.c_str());
  int e = rc == 0 ? 0 : errno;
  if (rc != 0 && (e == EPERM || e == EOPNOTSUPP || e == ENOSYS || e == EMLINK)) {
    rc = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE);
    e = rc == 0 ? 0 : errno;
    if (rc != 0 && (e == EINVAL || e == ENOSYS)) {
      std::error_code ec;
      // e carries the verdict from here: EEXIST for a waiting request, 0 for a free name, or the
      // error of the rename.
      e = std::filesystem::exists(file, ec) ? EEXIST : 0;
      if (e == 0 && ::rename(temp.c_str(), file.c_str()) != 0) e = errno;
      rc = e == 0 ? 0 : -1;
    }
  }
  std::error_code ec;
  // After a link this removes just the second name and the request stays; after a rename nothing
  // is left to remove.
  std::filesystem::remove(temp, ec);
  if (rc == 0) return placed::yes;
  return e == EEXIST ? placed::pending : placed::failed;
}

// FISK.MEM is written by the settings dialogs of other family programs, which may keep a
// setting as a number or as a text: both forms are read.
std::string setting_text(const value& setting) {
  if (const double* n = std::get_if<double>(&setting)) return std::string(trim(str(*n, 20)));
  return std::string(trim(as_text(setting)));
}

double setting_number(const value& setting) {
  if (const std::string* t = std::get_if<std::string>(&setting)) return val(*t);
  return as_number(setting);
}

}  // namespace

// Employee 123 at 10:00:00, which is 36000 seconds, gives "0123" and "6000", so PAR_01236000.FSK.
// The seconds part repeats every 10000 seconds, so a name can meet an older request, which
// place_request then reports as pending.
std::filesystem::path fisk_request_file(const runtime& rt) {
  const auto& v = rt.vars();
  std::string employee = strzero(v.number("has_prac"), 6).substr(2);
  std::string seconds = str(rt.clock().now().seconds_of_day(), 10).substr(6);
  return rt.resolve(fun_pth(v.text("has_folder")) + "PAR_" + employee + seconds + ".FSK");
}

std::optional<std::string> fisk_hd_request(runtime& rt, const fisk_hd_args& args) {
  const auto& v = rt.vars();
  std::string request;
  advance_deduction advance{args.advance};
  // A width beyond every description changes nothing; the cap keeps a damaged file's number
  // from overflowing the count.
  const double line = setting_number(v.get("fisk_line"));
  const auto width = line > 0 ? static_cast<std::size_t>(std::min(line, 1000.0)) : 0;
  for (receipt_line l : receipt_lines(rt)) {
    // Makes the end of the setting's name: 23 gives fisk_ks23, -1 gives fisk_kszw. str pads with
    // blanks, hence the trim.
    std::string rate = l.rate == -1   ? "zw"
                       : l.rate == -2 ? "np"
                                      : std::string(trim(str(l.rate, 10)));
    auto letter = vat_letter(rt, "fisk_ks" + rate);
    if (!letter) {
      tell_bad_letter(rt, v.text("fisk_ks" + rate));
      return std::nullopt;
    }
    const decimal amount = decimal::from_double(l.quantity) * decimal::from_double(l.price);
    // Rounded once, on the gross: 0.63 x 0.20 at 23 % is 0.15498, so 0.15, where fisk_fak_lines,
    // rounding net and VAT apart, gets 0.16. Rates of 0 and below add no VAT; without that test -1
    // would give 99 percent of the amount.
    decimal gross = args.price_kind == "B" || l.rate <= 0
                        ? amount.round(2)
                        : amount.percent(decimal(100) + decimal::from_double(l.rate)).round(2);
    advance.apply(rt, l.rate, gross, l.description);
    // 123.45 becomes 12345, written without a decimal point. Validity is tested after all the
    // arithmetic and before the text is made.
    const decimal grosze = (gross * decimal(100)).round(0);
    if (!grosze.valid()) {
      tell_bad_amount(rt, l.description);
      return std::nullopt;
    }
    // vat_letter has let through only A to G, so the digit lies between 0 and 6: C gives 2.
    request += "@BEG@OPS" + line_description(l, width) + "@BRT" + grosze.text() + "@VAT" +
               std::string(1, static_cast<char>('0' + (*letter - 'A'))) + "@END";
  }
  request += "@BEG@FRM" + args.payment_form + "@END";
  if (!args.remark1.empty()) request += "@BEG@UW1" + args.remark1 + "@END";
  if (!args.remark2.empty()) request += "@BEG@UW2" + args.remark2 + "@END";
  return request;
}

bool fisk_hd(runtime& rt, const fisk_hd_args& args) {
  auto& v = rt.vars();
  std::string request;
  if (args.description == "3LINIE") {
    request = "3LINIE";
  } else {
    // False here means that there is nothing to register, which counts as success.
    if (!group_receipt(rt, args.description, args.advance)) return true;
    auto built = fisk_hd_request(rt, args);
    if (!built) return false;
    request = std::move(*built);
  }

  const std::string folder = fun_pth(v.text("fisk_prg"));
  std::optional<std::filesystem::path> program;
  for (const char* name : {"fisk_phd.exe", "fisk_phd"}) {
    if (!program && !folder.empty()) program = find_existing(rt.resolve(folder + name));
  }
  if (!program) {
    tell_failure(rt.ui(), "Brak programu komunikacyjnego FISK_PHD - fiskalizacja niemożliwa...");
    return false;
  }

  // Taken once and kept: the name depends on the clock, so a second call could name another file.
  const auto file = fisk_request_file(rt);
  if (placed p = place_request(file, request); p != placed::yes) {
    if (p == placed::pending)
      tell_failure(rt.ui(), "Poprzednie zlecenie fiskalizacji " + file.string() +
                                " nie zostało jeszcze zakończone - fiskalizacja niemożliwa...");
    else
      tell_failure(rt.ui(), "Brak dostępu do foldera: " + file.parent_path().string() +
                                " - fiskalizacja niemożliwa...");
    return false;
  }

  std::vector<std::string> connection;
  // A fisk_com other than 0 selects the serial port: 2 passes "COM" and "2". Otherwise the address
  // and port are passed, so the request file is the third argument either way.
  if (const double port = setting_number(v.get("fisk_com")); port != 0)
    connection = {"COM", std::string(trim(str(port, 20)))};
  else
    connection = {std::string(trim(v.text("fisk_ip"))), setting_text(v.get("fisk_port"))};
  connection.push_back(file.string());
  auto status = run_and_wait(*program, connection);

  std::string answer;
  if (auto text = read_file(file, 1 << 20)) answer = std::move(*text);
  std::error_code ec;
  // Removed before the answer is judged, so that a failed request does not block a later one of
  // the same name.
  std::filesystem::remove(file, ec);
  // A program that did not run has left the request in the file, so the reason replaces that text.
  // An empty answer also counts as failure below.
  if (!status) answer = "Nie mogę uruchomić " + program->string() + ": " + status.error().message;
  if (answer.rfind("GOTOWE", 0) != 0) {
    rt.ui().show_message({"Fiskalizacja nie powiodła się...\n" + answer, "Hm...", buttons::ok,
                          icon::exclamation, failure_timeout_ms});
    return false;
  }
  return true;
}

}  // namespace hlv
