// Another terminal registering an employee: opens the module's presence register in FOLDER,
// waits until the file GO appears there (so that several start at once), then registers USER
// ROUNDS times, coming in at even rounds and leaving at odd ones, round r two minutes after
// 08:00 of 22 December 2026 on its own clock; prints how many of them were registered and
// how many failed.
//
//   worktime_peer FOLDER MODULE USER ROUNDS
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "dialogs/worktime/presence.h"
#include "family/core/recording_port.h"
#include "family/core/runtime.h"
#include "family/tables/table_access.h"

int main(int argc, char** argv) {
  if (argc < 5) return 2;
  hlv::recording_port ui;
  hlv::fixed_clock clk(hlv::datetime{hlv::date{2026, 12, 22}, 8, 0, 0});
  hlv::runtime rt(ui, clk, argv[1]);
  rt.vars().set("glob_sys", std::string(argv[2]));
  hlv::create_table_access_globals(rt);
  if (!hlv::open_lob(rt)) return 1;
  rt.vars().set("has_user", std::string(argv[3]));
  for (int i = 0; i < 2000 && !std::filesystem::exists(std::filesystem::path(argv[1]) / "GO"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  int rounds = std::atoi(argv[4]), registered = 0, failed = 0;
  for (int r = 0; r < rounds; ++r) {
    clk.set(hlv::datetime{hlv::date{2026, 12, 22}, 8, 0, 0});
    clk.advance_seconds(120L * r);
    hlv::registration_outcome out = hlv::rej_ob(rt, r % 2 ? "O" : "I", 10'000);
    registered += out.result == hlv::registration::registered;
    failed += out.result == hlv::registration::failed;
  }
  std::cout << registered << " " << failed << std::endl;
  return 0;
}
