#include "family/program/installation.h"

#include "family/files/mem_file.h"

namespace hlv {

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
  }
  return s;
}

}  // namespace hlv
