// The run's context: what the family treats as global. Routines receive it explicitly, so
// tests run many isolated runtimes side by side.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "family/core/clock.h"
#include "family/core/run_error.h"
#include "family/core/ui_port.h"
#include "family/core/variables.h"

namespace hlv {

class table_registry;
class print_run;

class runtime {
 public:
  runtime(ui_port& ui, const hlv::clock& clk, std::filesystem::path current_folder);
  // A run for work beside `parent` on a thread of its own (an outbox round while the board
  // stays in use): the same clock, folders and parts (below), the port `ui`, and a copy of
  // the variables as they are now, so that neither run ever sees the other change one. No
  // tables, no print run, no error handler.
  runtime(const runtime& parent, ui_port& ui);
  ~runtime();
  runtime(const runtime&) = delete;
  runtime& operator=(const runtime&) = delete;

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
  // ~/.local/share/halvik, HOME or the user's home folder; empty when there is none.
  const std::filesystem::path& family_folder() const { return family_; }
  void set_family_folder(std::filesystem::path folder) { family_ = std::move(folder); }

  // A file or folder name as the family writes it, made a path (fs_path: the file system's
  // letters and separator), and a relative name is taken inside the current folder.
  std::filesystem::path resolve(std::string_view name) const;

  // The open tables: work areas, aliases, databases. The table layer attaches them to the run
  // at their first use (defined beside table_registry), so the run itself needs no tables.
  table_registry& tables();
  // The printer output of the run: where printed lines go until the print run ends. The print
  // layer attaches it at its first use (defined beside print_run), as the tables do.
  print_run& printing();

  // The state of a subsystem that lasts as long as the run and that family/core knows
  // nothing of (the FTP handles and kept logins, the intakes held in memory, the copies still
  // settling): made at its first use, shared with the runs made beside this one, and ended
  // with the last of them, the parts made last first. T must be default-constructible and safe
  // to use from several threads.
  template <class T>
  T& part() const {
    std::lock_guard lock(parts_->m);
    for (auto& [type, p] : parts_->list)
      if (type == std::type_index(typeid(T))) return *static_cast<T*>(p.get());
    auto made = std::make_shared<T>();
    T& out = *made;
    parts_->list.emplace_back(std::type_index(typeid(T)), std::move(made));
    return out;
  }

  // The error handler in force (the family's is P_ErrHandle). Returns the one replaced, so
  // that a handler can put it back.
  error_handler set_error_handler(error_handler h);
  // Tells the handler in force; with none, the failing routine just reports failure.
  error_reaction raise(const run_error& e);

  // Routines that end the program ask for the end here and return; the main loop installs
  // what ends the event loop. Later requests are ignored.
  void request_end();
  bool end_requested() const { return end_requested_; }
  void set_end_handler(std::function<void()> h) { end_handler_ = std::move(h); }

 private:
  struct parts {
    std::mutex m;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> list;
    // The parts made last go first: a later part may use an earlier one as it ends.
    ~parts() {
      while (!list.empty()) list.pop_back();
    }
  };

  variables vars_;
  ui_port* ui_;
  const hlv::clock* clock_;
  std::filesystem::path current_;
  std::filesystem::path family_;
  error_handler error_handler_;
  std::function<void()> end_handler_;
  bool end_requested_ = false;
  std::shared_ptr<parts> parts_ = std::make_shared<parts>();
  std::unique_ptr<print_run, void (*)(print_run*)> printing_{nullptr, nullptr};
  // last: closed before the rest goes
  std::unique_ptr<table_registry, void (*)(table_registry*)> tables_{nullptr, nullptr};
};

std::filesystem::path default_family_folder();

}  // namespace hlv
