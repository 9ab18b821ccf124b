/*
 * Reads the installation's settings file into a plain structure and keeps the company lines in the
 * run's variables. load_installation changes no variables itself; its caller decides what to
 * publish. set_company_lines stores the three lines, and both caption builders read them back
 * through company_lines, so they depend on that call having been made.
 */
#include "family/program/installation.h"

#include "family/core/helpers.h"
#include "family/files/mem_file.h"

namespace hlv {

namespace {
bool port_device_name(std::string_view n) {
  if (!n.starts_with("dev_com") && !n.starts_with("dev_lpt")) return false;
  // Both prefixes are seven characters long, so "dev_com12" leaves "12"; a bare "dev_com" or
  // "dev_com1a" is refused.
  const std::string_view number = n.substr(7);
  return !number.empty() && number.find_first_not_of("0123456789") == std::string_view::npos;
}
}  // namespace

installation_settings load_installation(runtime& rt) {
  installation_settings s;
  std::vector<named_value> vars;
  read_mem(rt, installation_file, vars);
  for (const auto& [name, v] : vars) {
    std::string n = variables::normalize(name);
    if (n == "line_adr1")
      s.header[0] = as_text(v);
    else if (n == "line_adr2")
      s.header[1] = as_text(v);
    else if (n == "line_adr3")
      s.header[2] = as_text(v);
    else if (n == "inst_host")
      s.host = as_text(v);
    else if (n == "inst_haslo")
      s.general_password = as_text(v);
    else if (n == "inst_konsola")
      s.console_phrase = as_text(v);
    else if (n == "inst_kon_dl") {
      // A length the file cannot mean (none, negative, beyond any phrase) counts as unknown.
      double len = as_number(v);
      // The range is checked before the cast: 7.9 becomes 7, while 0.5 and 255 become 0.
      s.console_phrase_length = len >= 1 && len <= 254 ? static_cast<int>(len) : 0;
    } else if (port_device_name(n)) {
      // Repeated names are kept in file order, so a caller that assigns them in turn ends with the
      // last one.
      s.port_devices.emplace_back(n, as_text(v));
    }
  }
  return s;
}

namespace {
// Index 0 is line_adr1; setter and getter share this so that their names agree.
std::string line_name(std::size_t i) {
  return "line_adr" + std::to_string(i + 1);
}
}  // namespace

void set_company_lines(runtime& rt, const std::array<std::string, 3>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    rt.vars().set(line_name(i), std::string(trim(lines[i])));
}

std::array<std::string, 3> company_lines(const runtime& rt) {
  std::array<std::string, 3> lines;
  for (std::size_t i = 0; i < lines.size(); ++i)
    lines[i] = std::string(trim(rt.vars().text(line_name(i))));
  return lines;
}

std::string header_text(const runtime& rt) {
  auto l = company_lines(rt);
  return l[0] + " " + l[1] + " " + l[2];
}

std::string firm_header(const runtime& rt) {
  auto l = company_lines(rt);
  return "   " + l[0] + "   " + l[1] + "  " + l[2];
}

}  // namespace hlv
