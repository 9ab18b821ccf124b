#include "family/core/runtime.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "family/core/file_names.h"

namespace hlv {

runtime::runtime(ui_port& ui, const hlv::clock& clk, std::filesystem::path current_folder)
    : ui_(&ui),
      clock_(&clk),
      current_(std::move(current_folder)),
      family_(default_family_folder()) {}

runtime::runtime(const runtime& parent, ui_port& ui)
    : vars_(parent.vars_),
      ui_(&ui),
      clock_(parent.clock_),
      current_(parent.current_),
      family_(parent.family_),
      parts_(parent.parts_) {}

runtime::~runtime() = default;

error_handler runtime::set_error_handler(error_handler h) {
  std::swap(h, error_handler_);
  return h;
}

error_reaction runtime::raise(const run_error& e) {
  if (!error_handler_) return error_reaction::resume;
  // A copy: the handler may replace itself while it runs.
  error_handler h = error_handler_;
  return h(e);
}

void runtime::request_end() {
  if (end_requested_) return;
  end_requested_ = true;
  if (end_handler_) end_handler_();
}

void runtime::set_current_folder(std::filesystem::path folder) {
  current_ = std::move(folder);
}

std::filesystem::path runtime::resolve(std::string_view name) const {
  std::filesystem::path p = fs_path(name);
  return p.is_absolute() ? p : current_ / p;
}

std::filesystem::path default_family_folder() {
  if (const char* h = std::getenv("HALVIK_HOME"); h && *h) return h;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
    return std::filesystem::path(x) / "halvik";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local/share/halvik";
  // Without HOME the user's home folder from the user database, never a shared temporary
  // folder, where another user could have put a key of their own.
  std::vector<char> buf(16384);
  passwd pw{}, *found = nullptr;
  if (::getpwuid_r(::geteuid(), &pw, buf.data(), buf.size(), &found) == 0 && found &&
      found->pw_dir && *found->pw_dir)
    return std::filesystem::path(found->pw_dir) / ".local/share/halvik";
  return {};
}

}  // namespace hlv
