#include "startup/w_kpr_t.h"

#include <cerrno>
#include <filesystem>
#include <new>
#include <system_error>

#include "family/core/file_names.h"
#include "family/core/helpers.h"
#include "family/files/mem_file.h"
#include "family/program/comm_ini.h"
#include "family/tables/table_registry.h"
#include "workshop/advisors.h"
#include "workshop/connection.h"

namespace hlv {

namespace fs = std::filesystem;

namespace {

// What the start-up handler calls each failure of its steps: the family's numbers for a file
// in use and a read-only file, and the memory error for everything the run time cannot do.
int family_error_number(const std::system_error& e) {
  switch (e.code().value()) {
    case EBUSY:
    case ETXTBSY:
      return err_file_in_use;
    case EROFS:
    case EACCES:
    case EPERM:
      return err_read_only;
    default:
      return e.code().value();
  }
}

constexpr int err_out_of_memory = 43;
constexpr int err_unexpected = 1098;

// Steps 3 to 5. Step 3 has nothing to do here: the routine modules are linked in.
void early_step(runtime& rt, int step) {
  if (step == 4) {
    main_window_setup w;
    w.caption = first_caption;
    w.height = 40;
    w.width = 500;
    w.visible = false;
    rt.ui().setup_main_window(w);
  } else if (step == 5) {
    rt.vars().set("sys_dir", std::string());
    rt.vars().set("glob_sys", std::string("KPT"));
  }
}

// Runs steps 3 to 5 under the start-up error handler; false when it ends the program.
bool early_steps(runtime& rt, bool& board_now) {
  for (int step = 3; step <= 5;) {
    int number = 0;
    std::string text;
    try {
      early_step(rt, step);
      ++step;
      continue;
    } catch (const std::system_error& e) {
      number = family_error_number(e);
      text = e.code().message();
    } catch (const std::bad_alloc&) {
      number = err_out_of_memory;
      text = "Za mało pamięci";
    } catch (const std::exception& e) {
      number = err_unexpected;
      text = e.what();
    }
    switch (startup_error(rt, number, text)) {
      case startup_reaction::next_step:
        ++step;
        break;
      case startup_reaction::retry_step:
        break;
      case startup_reaction::open_board:
        board_now = true;
        return true;
      case startup_reaction::end:
        return false;
    }
  }
  return true;
}

void loaded_settings(runtime& rt) {
  comm_ini(rt);                                         // 13
  rt.vars().set("glob_open", std::string("NOSELECT"));  // 14
  create_advisors(rt);                                  // 15
  load_advisors(rt);
  create_connection(rt);  // 16
  load_connection(rt);
  rt.vars().set("tb_wyn", array(14, 2, 0.0));  // 17
}

}  // namespace

startup_reaction startup_error(runtime& rt, int number, const std::string& text) {
  message m;
  m.title = "Błąd";
  m.icon = icon::exclamation;
  switch (number) {
    case err_file_in_use:
      m.text =
          "Błąd..: " + text + "\nA form cannot simultaneously be open in design mode and running.";
      rt.ui().show_message(m);
      return startup_reaction::next_step;
    case err_read_only:
      m.text = "Błąd..: " + text + "\nJeden z plików jest 'tylko do odczytu'" +
               "\nUpewnij się, czy masz pełny dostęp do plików.";
      rt.ui().show_message(m);
      return startup_reaction::retry_step;
    case err_board_in_use:
      return startup_reaction::open_board;
    default:
      m.text = "Błąd..: " + std::to_string(number) + "\n" + text;
      m.buttons = buttons::ok_cancel;
      return rt.ui().show_message(m) == answer::cancel ? startup_reaction::end
                                                       : startup_reaction::next_step;
  }
}

startup_result w_kpr_t(runtime& rt, startup_screens& screens) {
  auto& v = rt.vars();
  v.set("ver_nr", std::string(program_version));  // 1
  bool board_now = false;
  if (!early_steps(rt, board_now)) return startup_result::end;  // 2 to 6
  if (board_now) {
    loaded_settings(rt);
    return startup_result::open_board;
  }

  const fs::path start = rt.current_folder();
  const fs::path kpt = start / "HLV_KPT.MEM";
  if (mem_exists(rt, "HLV_KPT")) restore_mem(rt, "HLV_KPT");  // 7

  bool asked = false;
  if (trim(v.text("sys_dir")).empty()) {  // 8
    main_window_setup w;
    w.caption = first_caption;
    w.height = 40;
    w.width = 500;
    rt.ui().setup_main_window(w);
    get_sys_dir dialog(rt, fs_name(start));
    screens.open_get_sys_dir(dialog);
    asked = true;
  }
  if (trim(v.text("sys_dir")).empty()) {  // 9
    rt.ui().show_message({"Wcisnij ENTER...", "Niezdefiniowany folder podstawowy systemu HLV_KPR_T",
                          buttons::ok, icon::none, 0});
    return startup_result::end;
  }

  fs::path work = rt.resolve(trim(v.text("sys_dir")));  // 10
  std::error_code ec;
  if (!fs::is_directory(work, ec)) {
    fs::create_directories(work, ec);
    if (!ec && !fs::is_directory(work)) ec = std::make_error_code(std::errc::not_a_directory);
  }
  if (ec) {
    // A folder chosen just now that cannot be made is not remembered, so the next start asks
    // again; a remembered one may be a share that is not mounted yet, and stays.
    std::error_code ignored;
    if (asked) fs::remove(kpt, ignored);
    tell_failure(rt.ui(),
                 "Nie mogę utworzyć foldera roboczego programu:\n" + fs_name(work) + "\n" +
                     ec.message() + "\nProgram kończy pracę.",
                 icon::exclamation, 0);
    return startup_result::end;
  }
  rt.set_current_folder(fs::absolute(work).lexically_normal());  // 11
  rt.tables().close_all();                                       // 12
  loaded_settings(rt);
  return startup_result::open_board;
}

}  // namespace hlv
