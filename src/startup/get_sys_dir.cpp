#include "startup/get_sys_dir.h"

#include "family/files/mem_file.h"

namespace hlv {

get_sys_dir::get_sys_dir(runtime& rt, std::string start_folder)
    : rt_(rt), start_folder_(std::move(start_folder)) {
  std::string base = start_folder_;
  if (!base.empty() && (base.back() == '\\' || base.back() == '/')) base.pop_back();
  // The family proposes a "dane" folder beside the program; on POSIX with "/".
  folder_ = base + "/dane";
}

std::string get_sys_dir::title() const {
  return "Parametry początkowe";
}

std::string get_sys_dir::heading() const {
  return "Określ folder roboczy systemu Halvik";
}

std::string get_sys_dir::prompt() const {
  return "Określ położenie foldera roboczego programu HLV_" + rt_.vars().text("glob_sys");
}

std::string get_sys_dir::note() const {
  return "Podane informacje możesz później zmienić w opcji \"narzędzia pomocnicze\", "
         "\"informacje o programie\"";
}

void get_sys_dir::browse() {
  folder_ = rt_.ui().pick_folder(folder_, prompt()).value_or(std::string());
}

void get_sys_dir::done() {
  rt_.vars().set("sys_dir", folder_);
  std::string file = start_folder_;
  if (!file.empty() && file.back() != '/') file += '/';
  if (!save_mem(rt_, file + "HLV_KPT.MEM", "sys_dir")) {
    // Without HLV_KPT.MEM the next start would not find the folder either; start-up ends
    // this one too, so the user is not left working in a folder nobody remembers.
    rt_.vars().set("sys_dir", std::string());
  }
  closed_ = true;
}

void get_sys_dir::cancel() {
  closed_ = true;
}

}  // namespace hlv
