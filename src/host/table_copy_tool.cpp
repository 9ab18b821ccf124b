// Puts a family database on a table server and back, for the shop's administrator:
//
//   hlv_table_copy settings FOLDER DATABASE HOST PORT BASE USER
//                           writes FOLDER/DATABASE_SRV.MEM; the password is read from
//                           standard input and stored protected with this user's key
//   hlv_table_copy own-settings FOLDER DATABASE HOST PORT BASE USER
//                           the same into this user's own settings, in the family folder
//   hlv_table_copy to-server FOLDER DATABASE
//                           copies the tables of FOLDER/DATABASE.dbc to the server
//   hlv_table_copy to-files FOLDER DATABASE
//                           copies the database's tables on the server back to files
//
// Nobody may have the tables open while they are copied. Exit status 0 when everything was
// done, 1 when something failed (the reason goes to standard error), 2 for a wrong call.
#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "family/core/clock.h"
#include "family/core/codepage.h"
#include "family/core/recording_port.h"
#include "family/core/runtime.h"
#include "family/tables/table_copy.h"
#include "family/tables/table_server.h"

namespace {

int usage() {
  std::cerr << "hlv_table_copy settings|own-settings FOLDER DATABASE HOST PORT BASE USER"
               "  (password on stdin)\n"
               "hlv_table_copy to-server|to-files FOLDER DATABASE\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return usage();
  std::string what = argv[1], database = hlv::from_utf8(argv[3]);
  hlv::recording_port ui;
  hlv::system_clock clock;
  hlv::runtime rt(ui, clock, std::filesystem::absolute(argv[2]));
  rt.set_error_handler([](const hlv::run_error& e) {
    std::cerr << "hlv_table_copy: " << hlv::to_utf8(e.message) << " (" << e.number << ")\n";
    return hlv::error_reaction::resume;
  });
  if (what == "settings" || what == "own-settings") {
    if (argc != 8) return usage();
    hlv::table_server s;
    s.host = argv[4];
    std::string_view port = argv[5];
    auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), s.port);
    if (ec != std::errc() || end != port.data() + port.size() || s.port < 0 || s.port > 65535) {
      std::cerr << "hlv_table_copy: the port is a number from 0 to 65535 (0: 5432)\n";
      return 2;
    }
    s.base = argv[6];
    s.user = argv[7];
    std::getline(std::cin, s.password);
    if (!hlv::save_table_server(rt, database, s, what == "own-settings")) {
      std::cerr << "hlv_table_copy: the settings could not be written\n";
      return 1;
    }
    return 0;
  }
  if (argc != 4) return usage();
  std::vector<std::string> copied;
  bool ok = false;
  if (what == "to-server")
    ok = hlv::copy_tables_to_server(rt, database, &copied);
  else if (what == "to-files")
    ok = hlv::copy_tables_to_files(rt, database, &copied);
  else
    return usage();
  for (const auto& name : copied) std::cout << hlv::to_utf8(name) << "\n";
  return ok ? 0 : 1;
}
