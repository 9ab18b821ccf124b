// What can still be read of a damaged table file, read straight from its pages the way the
// SQLite file format lays them out: every intact leaf page of the records, wherever the
// pages that lead to it were destroyed. Records whose own page (or memo overflow page) is
// destroyed are lost; everything else is found.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "family/tables/table_structure.h"

namespace hlv {

struct salvaged_table {
  bool structure_found = false;
  table_structure structure;
  std::string database;
  std::vector<record> records;  // those not marked deleted, in record number order
};

// `note` is the structure text kept in the table's lock file, used when the file has lost
// its own. False when the file cannot be read at all.
bool salvage_table(const std::filesystem::path& file, const std::string& note, salvaged_table& out);

}  // namespace hlv
