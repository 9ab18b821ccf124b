// Another workstation showing calendar months: opens the module's schedule tables in FOLDER,
// waits until the file GO appears there (so that several start at once), then makes sure of
// the months of YEAR for the employee OWNER, and prints how many of them it had.
//
//   schedule_peer FOLDER MODULE YEAR OWNER
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "dialogs/schedule/calendar.h"
#include "family/core/recording_port.h"
#include "family/core/runtime.h"
#include "family/tables/table_access.h"

int main(int argc, char** argv) {
  if (argc < 5) return 2;
  hlv::recording_port ui;
  hlv::system_clock clk;
  hlv::runtime rt(ui, clk, argv[1]);
  rt.vars().set("glob_sys", std::string(argv[2]));
  hlv::create_table_access_globals(rt);
  if (!hlv::open_schedule_tables(rt)) return 1;
  for (int i = 0; i < 2000 && !std::filesystem::exists(std::filesystem::path(argv[1]) / "GO"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  int year = std::atoi(argv[3]), made = 0;
  hlv::staff_code owner = hlv::staff_code::whole(std::atoll(argv[4]));
  for (int month = 1; month <= 12; ++month) made += hlv::dod_kal_m(rt, year, month, "P", owner);
  std::cout << made << std::endl;
  return 0;
}
