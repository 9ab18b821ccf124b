// The run's context: what the family treats as global. Routines receive it explicitly, so
// tests run many isolated runtimes side by side.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "common/clock.h"
#include "common/ui_port.h"
#include "common/variables.h"

namespace hlv {

class runtime {
 public:
  runtime(ui_port& ui, const hlv::clock& clk, std::filesystem::path current_folder);

  variables& vars() { return vars_; }
  const variables& vars() const { return vars_; }
  ui_port& ui() { return *ui_; }
  const hlv::clock& clock() const { return *clock_; }

  // The folder that relative file names resolve against: the start folder at first, the
  // working folder once start-up has chosen it.
  const std::filesystem::path& current_folder() const { return current_; }
  void set_current_folder(std::filesystem::path folder);

  // The family folder: what the family's programs keep per user outside any working folder
  // (printer list, protected-value key). HALVIK_HOME, else $XDG_DATA_HOME/halvik, else
  // ~/.local/share/halvik.
  const std::filesystem::path& family_folder() const { return family_; }
  void set_family_folder(std::filesystem::path folder) { family_ = std::move(folder); }

  // A file or folder name as the family writes it, made a path: backslashes become the native
  // separator, and a relative name is taken inside the current folder.
  std::filesystem::path resolve(std::string_view name) const;

 private:
  variables vars_;
  ui_port* ui_;
  const hlv::clock* clock_;
  std::filesystem::path current_;
  std::filesystem::path family_;
};

std::filesystem::path default_family_folder();

}  // namespace hlv
