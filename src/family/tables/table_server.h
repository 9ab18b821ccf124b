// A database whose tables live on a PostgreSQL server instead of in files. The choice is made
// per database by a settings file beside where its catalog file would be: for the database
// "KPT" the file "KPT_SRV.MEM" holds
//
//   srv_host  the server's name or address        srv_port  its port (5432 when 0)
//   srv_base  the database on the server          srv_user  the user to sign in as
//   srv_pwd   the password, protected with the user's key (family/files/secret.h); one
//             found in clear is taken and written back protected
//
// The password opens only with the key of the user who wrote it. So that every user of a
// shared folder can sign in, a user may keep a settings file of their own of the same name
// ("KPT_SRV.MEM") in their family folder: when it is there it is read instead of the shared
// one, which still says that the database is on a server.
//
// A database with such a file is on the server for every routine: OPEN_DBC, create_table and
// create_database go there, and a table opened by its name alone is looked for first on the
// servers of the settings files in its folder. Without the file nothing changes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "family/core/runtime.h"
#include "family/tables/detail/table_file.h"

namespace hlv {

struct table_server {
  std::string host;
  int port = 5432;
  std::string base;
  std::string user;
  std::string password;  // in clear, only in memory
  // "host:port/base", for messages.
  std::string shown() const;
};

std::filesystem::path table_server_file(const runtime& rt, std::string_view database);
// The user's own settings of the database, in the family folder.
std::filesystem::path own_table_server_file(const runtime& rt, std::string_view database);
bool has_table_server(const runtime& rt, std::string_view database);
// The databases whose server settings files lie in the folder, as paths without "_SRV.MEM".
std::vector<std::string> server_databases_in(const std::filesystem::path& folder);
// The name the server knows a database by: its name without folders.
std::string server_database_name(std::string_view database);

// The settings of the database; false (with the error) when its file cannot be read, lacks
// the host, base or user, or holds a password this user's key does not open.
result<table_server> read_table_server(runtime& rt, std::string_view database);
// Writes the settings file (the user's own when `own`) with the password protected.
bool save_table_server(runtime& rt, std::string_view database, const table_server& s,
                       bool own = false);

}  // namespace hlv
