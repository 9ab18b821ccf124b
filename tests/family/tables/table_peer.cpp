// A second program for the table tests: opens a table in a folder the way another
// workstation would (from the server when the folder holds a database's server settings), does one
// thing, says "ready <result>" and keeps what it holds until its input closes (or it is killed).
//
//   table_peer FOLDER TABLE lock-record N | lock-table | open-exclusive |
//              replace N FIELD TEXT | read N FIELD
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "family/core/helpers.h"
#include "family/core/recording_port.h"
#include "family/core/runtime.h"
#include "family/tables/table_registry.h"

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  hlv::recording_port ui;
  hlv::system_clock clk;
  hlv::runtime rt(ui, clk, argv[1]);
  // The test's family folder holds the key that opens the server settings' password.
  if (std::filesystem::is_directory(std::filesystem::path(argv[1]) / "family"))
    rt.set_family_folder(std::filesystem::path(argv[1]) / "family");
  std::string what = argv[3];
  hlv::open_request req;
  if (what == "open-exclusive") req.mode = hlv::open_mode::exclusive;
  hlv::table* t = rt.tables().open(argv[2], req);
  std::string result;
  if (!t) {
    result = "0";
  } else if (what == "open-exclusive") {
    result = "1";
  } else if (what == "lock-table") {
    result = t->lock_table() ? "1" : "0";
  } else if (argc >= 5 && t->go_to(std::atol(argv[4]))) {
    if (what == "lock-record")
      result = t->lock_record() ? "1" : "0";
    else if (what == "replace" && argc >= 7)
      result = t->replace(argv[5], std::string(argv[6])) ? "1" : "0";
    else if (what == "read" && argc >= 6)
      result = std::string(hlv::rtrim(t->text(argv[5])));
  }
  std::cout << "ready " << result << std::endl;
  std::string line;
  while (std::getline(std::cin, line)) {
  }
  return 0;
}
