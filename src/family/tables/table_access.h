// The family's table routines: the openers with their alias rule and attempts, the record
// and table locks, appending a blank record, the existence tests, deleting files by mask and
// the repair of a damaged table. They keep their family names and the family's globals:
//
//   glob_open    "SELECT": open into the current work area; anything else: the lowest free
//   glob_err     false while an opening or locking attempt runs (the error handler then
//                keeps quiet about some errors)
//   glob_elp     alias-already-in-use errors since the last database table opening
//   err_info     the alias passed to the last OPEN_DBC
//   glob_file    the file the calling program works on, for the error handler's messages
//   glob_er_ops  a note for error 1231
//   was_err, rep_this, glob_out   flags the error handler sets for the calling code
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "family/core/runtime.h"

namespace hlv {

// Creates the globals above with their starting values, leaving those that exist alone.
void create_table_access_globals(runtime& rt);

// The alias of a table path (without extension): its last 12 characters without the blanks
// around, less everything up to and including the last backslash, slash or colon.
std::string alias_from_path(std::string_view path);

// Opens a free table: mode "S" shared, anything else exclusive; up to nine index names
// (an order's name, or the table's own name for its first order), the first setting the
// order. One attempt; false when the table did not open.
bool OPEN_DBF(runtime& rt, std::string_view path, std::string_view mode = "S",
              std::string_view alias = {}, const std::vector<std::string>& indexes = {});

// Opens a table of a database (empty: none). `area`: "0" (or "000", empty) the lowest free,
// a number that area, another text the area of the table with that alias; "AGAIN" in its
// place means a second copy, and what follows it are index names. Up to three attempts; the
// table opened is selected.
bool OPEN_DBC(runtime& rt, std::string_view database, std::string_view path,
              std::string_view mode = "S", std::string_view alias = {}, std::string_view area = "0",
              std::string_view again = {}, const std::vector<std::string>& indexes = {});

// Lock the current record / the whole current table; a single attempt. The name is ignored.
bool REC_LOCK(runtime& rt, std::string_view table = {});
bool FILE_LOCK(runtime& rt, std::string_view table = {});

// A blank record appended to the current table (or cursor), made current. The name is
// ignored.
void app_bl(runtime& rt, std::string_view table = {});

// Whether the table file exists; when it does, work area 1 is selected, when not the user is
// told that the table is skipped.
bool jest_plik(runtime& rt, std::string_view path);

// Deletes the files of the folder whose names match the mask (* and ?, letter case ignored;
// "*.*" is every file).
void del_files(runtime& rt, std::string_view folder, std::string_view mask);
bool mask_matches(std::string_view mask, std::string_view name);

// The repair of the damaged table named between the first two apostrophes of `message`:
// asks first, keeps every record that can be read in a backup copy, then rebuilds the
// table from it.
void napraw(runtime& rt, std::string_view message);
// The backup copy's name (without extension) for a table file at a given time.
std::string napraw_backup_name(std::string_view table_file, const datetime& now);

}  // namespace hlv
