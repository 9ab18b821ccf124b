// The host of the family dialogs: stands for a module of the family. It takes the module's
// code (glob_sys, default WKS) and its working folder (default the current folder), signs a
// user in and offers every family dialog.
//
//   hlv_family_host [MODULE [FOLDER]]
//   hlv_family_host --hash          reads a password from standard input and prints the
//                                   line for HLV_INST.MEM that makes it the general password
//   hlv_family_host --console-hash  reads the console access phrase from standard input and
//                                   prints the lines for HLV_INST.MEM that make it so
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <filesystem>
#include <iostream>
#include <string>

#include "dialogs/signin/get_user.h"
#include "dialogs/signin/password.h"
#include "dialogs/signin/signed_user.h"
#include "family/core/clock.h"
#include "family/core/environment.h"
#include "family/core/helpers.h"
#include "family/core/runtime.h"
#include "family/files/mem_file.h"
#include "family/program/comm_ini.h"
#include "family/tables/table_access.h"
#include "family/tables/table_registry.h"
#include "host/host_window.h"
#include "ui/dialogs/dialogs_navigator.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/touch.h"
#include "ui/program/program_application.h"
#include "ui/program/qt_port.h"

namespace {

// The lines of HLV_INST.MEM for a secret read from standard input, kept only as its hash.
int print_hash(bool console) {
  std::string typed;
  std::getline(std::cin, typed);
  std::string secret(hlv::trim(hlv::from_utf8(typed)));
  // The register's prompt takes four characters: a longer password could never be typed.
  if (!console && (secret.empty() || secret.size() > 4)) {
    std::cerr << "hlv_family_host: the general password has 1 to 4 characters\n";
    return 1;
  }
  if (console && secret.empty()) {
    std::cerr << "hlv_family_host: the console's access phrase is empty\n";
    return 1;
  }
  auto hash = hlv::hash_password(secret);
  if (!hash) {
    std::cerr << "hlv_family_host: no hash could be made\n";
    return 1;
  }
  std::vector<hlv::named_value> lines;
  if (console) {
    // Only the phrase's own characters are checked: what is typed after it does not count.
    lines = {{"inst_konsola", *hash}, {"inst_kon_dl", static_cast<double>(secret.size())}};
  } else {
    lines = {{"inst_haslo", *hash}};
  }
  std::cout << hlv::format_mem(lines).substr(std::string("HLV-MEM 1\n").size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--hash") return print_hash(false);
  if (argc == 2 && std::string(argv[1]) == "--console-hash") return print_hash(true);
  // The last catch at the edge of the event loop, as in the tablet program.
  hlv::ui::program_application app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("HLV_FAMILY_HOST"));
  hlv::ui::apply_touch_style();
  QTranslator qt_texts;
  if (qt_texts.load(QLocale(QLocale::Polish), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qt_texts);

  std::string module = argc > 1 ? argv[1] : "WKS";
  std::error_code ec;
  std::filesystem::path folder =
      argc > 2 ? std::filesystem::path(argv[2]) : std::filesystem::current_path(ec);
  hlv::ui::qt_port port;
  hlv::ui::program_application::telling failures_told(app, port);
  hlv::system_clock clock;
  hlv::runtime rt(port, clock, std::filesystem::current_path(ec));
  if (!std::filesystem::is_directory(folder, ec)) {
    hlv::tell_failure(port,
                      hlv::ui::cp(QStringLiteral("Folder roboczy modułu nie istnieje:\n") +
                                  QString::fromStdString(folder.string())),
                      hlv::icon::exclamation, 0);
    return 1;
  }
  folder = std::filesystem::absolute(folder).lexically_normal();
  // A family folder named relative to where the host was started stays that folder.
  rt.set_family_folder(std::filesystem::absolute(rt.family_folder()));
  rt.set_current_folder(folder);
  std::filesystem::current_path(folder, ec);
  hlv::all_sets(rt);
  rt.vars().set("glob_sys", module);
  rt.vars().set("sys_dir", folder.string());
  hlv::comm_ini(rt);
  hlv::create_table_access_globals(rt);
  rt.vars().set("glob_open", std::string("NOSELECT"));
  hlv::create_signed_user(rt);

  hlv::ui::dialogs_navigator nav;
  hlv::host::host_window window(rt, nav);
  window.show();
  window.sign_in_again();
  int code = QApplication::exec();
  rt.tables().close_all();
  return code;
}
