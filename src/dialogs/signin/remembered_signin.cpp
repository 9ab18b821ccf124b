#include "dialogs/signin/remembered_signin.h"

#include "family/core/helpers.h"
#include "family/files/files.h"
#include "family/files/mem_file.h"
#include "family/files/secret.h"
#include "family/tables/table_access.h"

namespace hlv {

namespace fs = std::filesystem;

namespace {

// The error code form answers false for a path that cannot be examined instead of throwing; a
// plain file of that name is false too.
bool folder_exists(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

void tell_unreadable(runtime& rt, const fs::path& file, const std::string& why) {
  tell_failure(rt.ui(), "Nie mogę odczytać zapamiętanego logowania z pliku " + file.string() +
                            ":\n" + why + "\nPodaj identyfikator i hasło.");
}

}  // namespace

fs::path signin_logs_folder(const runtime& rt) {
  return rt.family_folder() / "logs";
}

// Month and day are padded with zeros: month 3 and day 7 end the name in 0307.
fs::path remembered_signin_file(const runtime& rt) {
  date d = rt.clock().today();
  return signin_logs_folder(rt) /
         (strzero(d.year(), 4) + strzero(d.month(), 2) + strzero(d.day(), 2) + ".has");
}

std::optional<remembered_signin> read_remembered_signin(runtime& rt) {
  fs::path file = remembered_signin_file(rt);
  std::error_code ec;
  if (!fs::exists(file, ec)) return std::nullopt;
  auto text = read_file(file);
  std::vector<named_value> vars;
  result<> parsed = text ? parse_mem(*text, vars) : text.error();
  if (!parsed) {
    tell_unreadable(rt, file, parsed.error().message);
    return std::nullopt;
  }
  remembered_signin r;
  for (const auto& [name, v] : vars) {
    std::string n = variables::normalize(name);
    if (n == "day_has_login") r.login = std::string(trim(as_text(v)));
    if (n == "day_has_pass") {
      auto clear = unprotect_value(rt, as_text(v));
      if (!clear) {
        tell_unreadable(rt, file, clear.error().message);
        return std::nullopt;
      }
      r.password = std::string(trim(*clear));
    }
  }
  return r;
}

bool write_remembered_signin(runtime& rt, const remembered_signin& values) {
  fs::path folder = signin_logs_folder(rt);
  if (!folder_exists(folder)) return true;
  auto pass = protect_value(rt, trim(values.password));
  if (!pass) {
    tell_failure(rt.ui(), "Nie mogę zapamiętać logowania: " + pass.error().message);
    return false;
  }
  del_files(rt, folder.string(), "*.has");
  return save_mem_values(
      rt, remembered_signin_file(rt).string(),
      {{"day_has_login", std::string(trim(values.login))}, {"day_has_pass", *pass}});
}

void forget_remembered_signin(runtime& rt) {
  // With the error code, a file that is not there or cannot be removed raises no exception.
  std::error_code ec;
  fs::remove(remembered_signin_file(rt), ec);
}

}  // namespace hlv
