// A runtime set up as start-up leaves it for the intake screens: advisor slot 2 (Jan Nowak,
// employee 7, advisor 12) with its folder, the connection settings, tb_wyn, and a second
// temporary folder as the local share.
#pragma once

#include <filesystem>
#include <string>

#include "intake/intake_record.h"
#include "support/intake_data.h"
#include "support/test_env.h"
#include "workshop/advisors.h"
#include "workshop/connection.h"

namespace hlv::test {

// Record lines (each ending in CR LF) closed by their C_SUM= line, as a tablet writes them.
inline std::string signed_record(std::string lines) {
  lines += "C_SUM=    |" + std::to_string(record_checksum(lines)) + "\r\n";
  return lines;
}

struct intake_env : test_env {
  intake_env() {
    create_connection(rt);
    set_advisor(rt, 2, {" Jan ", "Nowak  ", 7, 12});
    rt.vars().set("tb_wyn", array(14, 2, 0.0));
    std::filesystem::create_directories(advisor_folder());
  }
  void use_share() {
    rt.vars().set("con_on", 0.0);
    rt.vars().set("con_lok", 1.0);
    rt.vars().set("con_pth", share.path().string());
  }
  std::filesystem::path advisor_folder() const { return tmp / "doks_000012"; }
  void put_in_share(const std::string& name, const std::string& bytes) {
    write_bytes(share / name, bytes);
  }
  temp_folder share;
};

}  // namespace hlv::test
