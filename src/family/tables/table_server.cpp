/*
 * Finds, reads and writes the settings files that say which databases live on a server and how to
 * sign in there. A database name becomes a path in one of two places, and read_table_server
 * prefers the user's own file to the shared one. It checks the values and opens the password
 * before handing back a table_server; save_table_server goes the other way and protects the
 * password before writing. The functions keep no state of their own, so every lookup goes by the
 * files present at that moment.
 */
#include "family/tables/table_server.h"

#include <algorithm>

#include "family/core/existing_file.h"
#include "family/core/file_names.h"
#include "family/core/helpers.h"
#include "family/files/mem_file.h"
#include "family/files/secret.h"
#include "family/tables/detail/disk_looks.h"
#include "family/tables/table_errors.h"
#include "family/text/letter_case.h"

namespace hlv {

namespace fs = std::filesystem;

std::string table_server::shown() const {
  return host + ":" + std::to_string(port) + "/" + base;
}

fs::path table_server_file(const runtime& rt, std::string_view database) {
  fs::path p = rt.resolve(std::string(trim(database)) + "_SRV.MEM");
  // When nothing is found the built path is still returned, so save_table_server has a name to
  // create and an error message has one to show.
  if (auto found = find_existing(p)) return *found;
  return p;
}

fs::path own_table_server_file(const runtime& rt, std::string_view database) {
  fs::path p = rt.family_folder() / fs_path(server_database_name(database) + "_SRV.MEM");
  if (auto found = find_existing(p)) return *found;
  return p;
}

bool has_table_server(const runtime& rt, std::string_view database) {
  // Without the first test a blank name would look for a file called just "_SRV.MEM".
  return !trim(database).empty() && is_file(table_server_file(rt, database));
}

std::vector<std::string> server_databases_in(const fs::path& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  constexpr std::string_view tail = "_SRV.MEM";
  // The error_code forms do not throw: a folder that cannot be opened gives an empty list, and an
  // error on the way ends the walk with the names found so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string n = fs_name(it->path().filename());
    std::error_code kind;
    // "KPT_srv.mem" has 11 characters; its last 8 match the tail once in upper case, which leaves
    // "KPT". The strict ">" drops a file with nothing before the tail.
    if (n.size() > tail.size() && upper_1250(n.substr(n.size() - tail.size())) == tail &&
        it->is_regular_file(kind))
      out.push_back((folder / n.substr(0, n.size() - tail.size())).string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string server_database_name(std::string_view database) {
  std::string_view d = trim(database);
  auto cut = d.find_last_of("\\/");
  return std::string(cut == std::string_view::npos ? d : d.substr(cut + 1));
}

result<table_server> read_table_server(runtime& rt, std::string_view database) {
  fs::path file = own_table_server_file(rt, database);
  // Kept for the write-back below, so that a password found in the user's own file is not saved
  // into the shared one.
  bool own = is_file(file);
  if (!own) file = table_server_file(rt, database);
  std::string shown = "'" + fs_name(file) + "'";
  std::vector<named_value> vars;
  if (read_mem(rt, file.string(), vars) != mem_load::loaded)
    return failure{table_err::read_error,
                   "Nie mogę odczytać ustawień serwera z pliku " + shown + "."};
  table_server s;
  std::string stored_pwd;
  for (const auto& [name, v] : vars) {
    if (name == "srv_host")
      s.host = std::string(trim(as_text(v)));
    else if (name == "srv_port") {
      // Anything but a port number (a fraction, far too large, not a number) means the default.
      double port = as_number(v);
      // The range is tested before the cast because casting a double that int cannot hold is
      // undefined. 5432.5 is in range but differs from its cast 5432, so it gives 0, which becomes
      // 5432 below.
      s.port =
          port >= 1 && port <= 65535 && port == static_cast<int>(port) ? static_cast<int>(port) : 0;
    } else if (name == "srv_base")
      s.base = std::string(trim(as_text(v)));
    else if (name == "srv_user")
      s.user = std::string(trim(as_text(v)));
    else if (name == "srv_pwd")
      stored_pwd = as_text(v);
  }
  if (s.port <= 0 || s.port > 65535) s.port = 5432;
  if (s.host.empty() || s.base.empty() || s.user.empty())
    return failure{table_err::database_damaged,
                   "Plik " + shown + " nie podaje serwera, bazy danych albo użytkownika."};
  auto clear = unprotect_value(rt, stored_pwd);
  if (!clear)
    return failure{table_err::access_denied, "Hasła do serwera z pliku " + shown +
                                                 " nie można odczytać (" + clear.error().message +
                                                 ")."};
  s.password = *clear;
  // A password written in clear by hand is protected from now on.
  if (!stored_pwd.empty() && !is_protected(stored_pwd)) save_table_server(rt, database, s, own);
  return s;
}

bool save_table_server(runtime& rt, std::string_view database, const table_server& s, bool own) {
  std::string stored;
  if (!s.password.empty()) {
    // The password is protected before the file is touched, so a failure here leaves an existing
    // file as it was. An empty password skips this and is stored empty.
    auto p = protect_value(rt, s.password);
    if (!p) return false;
    stored = *p;
  }
  fs::path file = own ? own_table_server_file(rt, database) : table_server_file(rt, database);
  return save_mem_values(rt, file.string(),
                         {{"srv_host", value(s.host)},
                          {"srv_port", value(static_cast<double>(s.port))},
                          {"srv_base", value(s.base)},
                          {"srv_user", value(s.user)},
                          {"srv_pwd", value(stored)}});
}

}  // namespace hlv
