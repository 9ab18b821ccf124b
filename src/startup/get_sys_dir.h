// get_sys_dir: the dialog "Parametry początkowe" that asks once for the working folder and
// remembers it in HLV_KPT.MEM in the start folder.
#pragma once

#include <string>

#include "family/core/runtime.h"

namespace hlv {

class get_sys_dir {
 public:
  // `start_folder` is the folder that was current when the program started.
  get_sys_dir(runtime& rt, std::string start_folder);

  std::string title() const;
  std::string caption() const { return title(); }  // the window's
  std::string heading() const;
  std::string prompt() const;
  std::string note() const;

  const std::string& folder() const { return folder_; }
  void set_folder(std::string text) { folder_ = std::move(text); }

  // "Przeglądaj...": the system folder picker at the folder in the field; its answer replaces
  // the field, and a cancelled picker leaves the field empty.
  void browse();
  // "Gotowe": takes the field as the working folder, exactly as it stands, and writes
  // HLV_KPT.MEM into the start folder.
  void done();
  // "Rezygnacja", Escape or the close box: nothing is changed or written.
  void cancel();

  bool closed() const { return closed_; }

 private:
  runtime& rt_;
  std::string start_folder_;
  std::string folder_;
  bool closed_ = false;
};

}  // namespace hlv
