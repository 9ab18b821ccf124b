// Moving a database's tables between its files and its server (table_server.h), whole: the
// structure, every record under its record number, the deleted marks. Each table is held
// exclusively while it is copied, on both sides, so nobody may have it open meanwhile.
//
// To the server: the tables the catalog file ("KPT.dbc") lists go to the server of the
// database's settings file ("KPT_SRV.MEM"), replacing tables of the same names there. The
// files stay as they were; with the settings file in place the routines use the server.
//
// Back to the files: the database's tables on the server become table files in the catalog
// file's folder (the file the catalog lists for the name, else NAME.dbf), listed in the
// catalog, which is made when missing. The server keeps its tables; removing the settings
// file then puts the database back on its files.
//
// Both give false at the first table that fails, after reporting it to the error handler;
// the tables copied before it stay copied. `copied` gets the names of the tables copied.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "family/core/runtime.h"

namespace hlv {

bool copy_tables_to_server(runtime& rt, std::string_view database,
                           std::vector<std::string>* copied = nullptr);
bool copy_tables_to_files(runtime& rt, std::string_view database,
                          std::vector<std::string>* copied = nullptr);

}  // namespace hlv
