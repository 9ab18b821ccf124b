// Another workstation signing in: opens the module's user table in FOLDER, waits until the
// file GO appears there (so that several start at once), signs in with LOGIN and PASSWORD
// (typed twice, as a first password needs) and prints "1" when signed in, else "0".
//
//   signin_peer FOLDER FAMILY_FOLDER MODULE LOGIN PASSWORD
#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

#include "dialogs/signin/get_user.h"
#include "family/core/recording_port.h"
#include "family/core/runtime.h"
#include "family/tables/table_access.h"

int main(int argc, char** argv) {
  if (argc < 6) return 2;
  hlv::recording_port ui;
  hlv::system_clock clk;
  hlv::runtime rt(ui, clk, argv[1]);
  rt.set_family_folder(argv[2]);
  rt.vars().set("glob_sys", std::string(argv[3]));
  hlv::create_table_access_globals(rt);
  hlv::get_user dialog(rt);
  dialog.open();
  for (int i = 0; i < 2000 && !std::filesystem::exists(std::filesystem::path(argv[1]) / "GO"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  dialog.set_login(argv[4]);
  dialog.set_password(argv[5]);
  dialog.set_repeat(argv[5]);
  dialog.confirm();
  std::cout << (dialog.signed_in() ? "1" : "0") << std::endl;
  return 0;
}
