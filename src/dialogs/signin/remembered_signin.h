// The remembered sign-in: the day's last successful login on this workstation, in the file
// YYYYMMDD.has of the logs folder inside the family folder (the family's c:\halvik\logs),
// a settings file holding day_has_login and day_has_pass, the password protected with the
// user's key (family/files/secret.h). Nothing is remembered when the folder does not exist;
// the program never creates it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "family/core/runtime.h"

namespace hlv {

struct remembered_signin {
  std::string login;
  std::string password;
};

std::filesystem::path signin_logs_folder(const runtime& rt);
std::filesystem::path remembered_signin_file(const runtime& rt);  // today's

// Today's remembered values. Nothing when there is no file; a file that cannot be read, or
// whose password this user's key does not open, is told to the user once and taken as
// absent (it is left as it is).
std::optional<remembered_signin> read_remembered_signin(runtime& rt);
// Deletes every *.has of the folder and writes today's file; nothing when the folder does
// not exist. False when it could not be written (the user has been told).
bool write_remembered_signin(runtime& rt, const remembered_signin& values);
// Deletes today's file.
void forget_remembered_signin(runtime& rt);

}  // namespace hlv
