// One SQL statement over the tables of an open database, for looking into them on the spot
// (the service console). Each table of the database is seen as a view of its name with one
// column per field and the records not marked deleted; texts in Windows-1250, dates
// "yyyy-mm-dd", logicals 0 and 1. Values travel only as the statement's parameters.
//
// Only statements that read are run: a change made beside the table layer would go round its
// record locks and leave its orders' keys behind, so changes go through the tables.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "family/core/runtime.h"

namespace hlv {

struct query_result {
  std::vector<std::string> columns;
  std::vector<std::vector<scalar>> rows;
};

// Runs `sql` with `params` bound to its ?, ?N or :name parameters in order over the tables
// of the database `database` (a name the run has open). A failure (no such database, a
// statement that does not parse or that would change something, a file that cannot be read)
// goes to the error handler in force and gives false.
bool query_database(runtime& rt, std::string_view database, std::string_view sql,
                    const std::vector<scalar>& params, query_result& out);

}  // namespace hlv
