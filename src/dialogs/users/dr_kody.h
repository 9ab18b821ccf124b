// dr_kody: the user list report, from the first user in identifier order. The report is
// laid out here as lines and columns; the print side only draws it.
#pragma once

#include <string>
#include <vector>

#include "family/core/runtime.h"
#include "family/tables/table.h"

namespace hlv {

struct dr_kody_report {
  struct column {
    std::string heading;
    int width = 10;  // characters
  };
  std::string title;    // "Lista użytkowników systemu WKS"
  std::string company;  // the company header line
  std::string printed;  // "Wydruk z dnia: 2026.12.22 09:30:00"
  std::vector<column> columns;
  std::vector<std::vector<std::string>> rows;
  std::string footer;  // "Razem użytkowników: 4, zablokowanych: 1"
};

dr_kody_report dr_kody(runtime& rt, table& kody, const std::string& module);

}  // namespace hlv
