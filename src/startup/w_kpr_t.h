// w_kpr_t: the program's start-up, from launch to the moment the advisor board opens.
#pragma once

#include <string>

#include "family/core/runtime.h"
#include "startup/get_sys_dir.h"

namespace hlv {

inline constexpr const char* program_version = "v.1.03";
inline constexpr const char* first_caption = "HLV_KPR_T   (wersja na tablet)";

// Shows the working-folder dialog modally; returns when it has closed.
class startup_screens {
 public:
  virtual ~startup_screens() = default;
  virtual void open_get_sys_dir(get_sys_dir& dialog) = 0;
};

enum class startup_result {
  open_board,  // the working folder is current and every setting is loaded
  end,         // the user has been told why; the program ends
};

// Runs the start-up sequence in the runtime's current folder (the start folder). On
// open_board the runtime's current folder is the working folder; the caller makes it the
// process's current folder too and opens the board.
startup_result w_kpr_t(runtime& rt, startup_screens& screens);

// The start-up error handler's reactions, by the family's error numbers.
enum class startup_reaction { next_step, retry_step, open_board, end };
inline constexpr int err_file_in_use = 3;
inline constexpr int err_read_only = 1718;
inline constexpr int err_board_in_use = 1881;
startup_reaction startup_error(runtime& rt, int number, const std::string& text);

}  // namespace hlv
