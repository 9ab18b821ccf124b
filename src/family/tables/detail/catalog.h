// The catalog files of the databases ("KPT.dbc") and the table files they list, as the
// registry makes them and the copy between files and a server reads and writes them.
// Internal to the table layer.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "family/tables/detail/table_file.h"

namespace hlv {

struct catalog_member {
  std::string name;  // as listed
  std::filesystem::path file;
};

// A new empty catalog file, written whole under a temporary name.
result<> create_catalog_file(const std::filesystem::path& file);
// Lists (or lists anew) a table file in the catalog.
result<> register_member(const std::filesystem::path& catalog,
                         const std::filesystem::path& table_file, const table_structure& s);
// The tables the catalog lists, their files resolved from the catalog's folder.
result<std::vector<catalog_member>> catalog_members(const std::filesystem::path& catalog);
// Writes a complete table file (table_file::write_new) while holding its lock file
// exclusively, leaves the structure in the lock file's note, and lists the table in
// `catalog` unless that is empty. Fails with 1705 while anyone has the table open.
result<> write_table_files(const std::filesystem::path& file, const std::filesystem::path& catalog,
                           const table_structure& s, const std::string& database,
                           const std::vector<record>& rows, const std::vector<bool>* deleted);

}  // namespace hlv
