/*
 * Turns the receipt table, or a report request, into framed printer commands and sends them
 * through ldr. The variable lp_fisk picks the path: above zero is a receipt, -1 and -2 are
 * reports, and other values give no frames. fisk_fak groups the table first, then has
 * fisk_fak_lines build the whole list before the first ldr call, so a bad rate or amount stops the
 * receipt with nothing printed.
 */
#include "family/fiscal/fisk_fak.h"

#include "family/core/decimal.h"
#include "family/core/helpers.h"
#include "family/core/number_text.h"
#include "family/fiscal/receipt.h"
#include "family/print/print_run.h"
#include "family/print/text_printer.h"
#include "family/text/code_sets.h"
#include "family/text/text_clean.h"

namespace hlv {

namespace {

const std::string dc2 = "\x12";

std::string plain(std::string_view text) {
  return cnv_pl(text, "W", "N");
}

std::string amount(const decimal& v) {
  return v.round(2).text();
}

// The VAT letter's setting for a line at `rate`.
std::string letter_setting(const runtime& rt, double rate, bool kind_m) {
  if (rate == -1) return kind_m ? "fisk_ksm0" : "fisk_kszw";
  if (rate == -2) return kind_m ? "fisk_ksm0" : "fisk_ksnp";
  for (int r : {19, 12, 9, 8, 7, 6, 5, 4, 3, 2, 0})
    if (rate == r) return "fisk_ks" + std::to_string(r);
  // The basic rate: 22 % until the end of 2010, 23 % from 2011.
  bool from_2011 = rt.clock().today() >= date(2011, 1, 1);
  // Reached by every rate not listed above, 22 and 23 included, so today's date picks the setting:
  // a line at 22 registered in 2011 uses fisk_ks23.
  return std::string(kind_m ? "fisk_ksm" : "fisk_ks") + (from_2011 ? "23" : "22");
}

std::vector<std::string> report_lines(const runtime& rt, const fisk_fak_args& args) {
  if (rt.vars().number("lp_fisk") == -1) return {dc2 + fisk_frame("0#r")};
  // yy;mm;dd of the first date and of the last, from "yyyy.mm.dd".
  const std::string& d = args.description;
  std::string first = d.substr(0, 10);
  std::string last = d.size() >= 10 ? d.substr(d.size() - 10) : d;
  // substr throws when its start lies beyond the end, so a description too short for two dates
  // gives empty fields instead.
  auto part = [](const std::string& t, std::size_t at, std::size_t n) {
    return at < t.size() ? t.substr(at, n) : std::string();
  };
  // "2024.03.01-2024.03.31" becomes "24;03;01;24;03;31#o"; a single ten-character date serves as
  // both first and last.
  std::string cmd = part(first, 2, 2) + ";" + part(first, 5, 2) + ";" + part(first, 8, 2) + ";" +
                    part(last, 2, 2) + ";" + part(last, 5, 2) + ";" + part(last, 8, 2) + "#o";
  return {dc2 + fisk_frame(cmd)};
}

}  // namespace

// The check code covers the command alone, not the escape sequences around it.
std::string fisk_frame(std::string_view command) {
  return "\x1bP" + cnv_fisk(command) + "\x1b\\";
}

std::optional<std::vector<std::string>> fisk_fak_lines(runtime& rt, const fisk_fak_args& args) {
  const auto& v = rt.vars();
  const double count = v.number("lp_fisk");
  if (count == -1 || count == -2) return report_lines(rt, args);
  std::vector<std::string> out;
  if (count <= 0) return out;
  const bool kind_m = args.price_kind == "M";
  const bool net = args.price_kind == "N" || kind_m;
  const std::string header = only_asc(trim(plain(args.description)));

  out.push_back(dc2 + fisk_frame("0$e"));
  out.push_back(fisk_frame("0;3$h \r" + fit(header, 40) + "\r \r"));
  // One object serves the whole loop, because its done flag keeps the advance from being taken
  // twice.
  advance_deduction advance{args.advance};
  decimal total;
  int number = 0;
  for (const receipt_line& l : receipt_lines(rt)) {
    std::string description = fit(trim(only_asc(plain(l.description))), 40);
    // fit has made the text 40 characters long, so this replace stays in range; quantity 2 puts "
    // 2.00" in characters 33 to 40.
    description.replace(32, 8, str(l.quantity, 8, 2));
    decimal line_value = decimal::from_double(l.price);
    if (net) {
      // Net and VAT are rounded separately: 3 x 1.99 at 23 % is 5.97 + 1.37 = 7.34. The rate test
      // keeps the codes -1 and -2 from counting as percentages.
      const decimal net_value =
          (decimal::from_double(l.quantity) * decimal::from_double(l.price)).round(2);
      const decimal vat =
          l.rate > 0 ? net_value.percent(decimal::from_double(l.rate)).round(2) : decimal();
      line_value = net_value + vat;
    }
    // Must follow the VAT step, so that the advance is compared with the line's final value, and
    // precede the frame that prints both changed texts.
    advance.apply(rt, l.rate, line_value, description);
    const std::string setting = letter_setting(rt, l.rate, kind_m);
    auto letter = vat_letter(rt, setting);
    if (!letter) {
      tell_bad_letter(rt, v.text(setting));
      return std::nullopt;
    }
    if (!line_value.valid()) {
      tell_bad_amount(rt, l.description);
      return std::nullopt;
    }
    // The real quantity stands in the description, so the frame gives one unit, with the line
    // value as both price and value.
    out.push_back(fisk_frame(strzero(++number, 2) + "$l" + description + "\r" + fit("x1.0", 16) +
                             "\r" + *letter + "/" + amount(line_value) + "/" + amount(line_value) +
                             "/"));
    // Rounded as amount() rounds the printed line, so the printed lines add up to the printed
    // total.
    total += line_value.round(2);
  }
  std::string first = v.text("has_imie").substr(0, 1), last = v.text("has_nazwisko").substr(0, 1);
  std::string cashier = only_asc(plain((first + "." + last).substr(0, 3)));
  if (total > decimal())
    out.push_back(fisk_frame("1;0;3$e" + cashier + "\r" + header + "\r" + std::string(40, ' ') +
                             "\r" + std::string(40, ' ') + "\r" + "0/" + amount(total) + "/"));
  else
    out.push_back(fisk_frame("0$e"));
  out.push_back(dc2 + fisk_frame("3$d"));
  return out;
}

bool fisk_fak(runtime& rt, const fisk_fak_args& args) {
  auto& v = rt.vars();
  const std::string queue(trim(v.text("fisk_d_name")));
  if (v.text("fisk_opc") != "T" || queue.empty()) return false;
  // The reports have no lines to group.
  if (v.number("lp_fisk") > 0 && !group_receipt(rt, args.description, args.advance)) {
    v.set("pd_tppl", std::string("N"));
    return true;
  }
  v.set("pd_tppl", std::string("N"));
  auto lines = fisk_fak_lines(rt, args);
  if (!lines) return false;

  if (v.logical("fisk_ek")) {
    for (const auto& l : *lines) ldr(rt, l);
    return true;
  }
  print_run& run = rt.printing();
  // The frames need a job of their own, so a print in progress is set aside. It is put back before
  // the result is looked at, and so returns after a failure too.
  print_job earlier = run.set_aside();
  print_job job;
  job.target = print_target::queue;
  job.queue = queue;
  job.title = "HLV fiskalny";
  run.begin(std::move(job));
  for (const auto& l : *lines) ldr(rt, l);
  result<> sent = run.end();
  run.put_back(std::move(earlier));
  if (!sent) {
    tell_failure(rt.ui(),
                 "Drukarka fiskalna " + queue + " nie przyjęła wydruku:\n" + sent.error().message);
    return false;
  }
  return true;
}

}  // namespace hlv
