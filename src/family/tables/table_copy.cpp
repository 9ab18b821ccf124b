/*
 * Copies the tables of a database between its local files and a table server, in both directions.
 * Both routines list the tables, then pass them one by one through the same step, which refuses a
 * table this program has open, holds the source alone, reads its records into memory and gives
 * them to a writer for the other side. Record order and deleted marks go along. The first failure
 * is reported and ends the copy; tables finished before it are not undone and stand in the
 * caller's list, if one was given.
 */
#include "family/tables/table_copy.h"

#include "family/core/existing_file.h"
#include "family/core/file_names.h"
#include "family/core/helpers.h"
#include "family/files/files.h"
#include "family/tables/detail/catalog.h"
#include "family/tables/detail/disk_looks.h"
#include "family/tables/detail/pg_table.h"
#include "family/tables/table_errors.h"
#include "family/tables/table_registry.h"
#include "family/tables/table_server.h"
#include "family/text/letter_case.h"

namespace hlv {

namespace fs = std::filesystem;

namespace {

// Every record of a table held alone, in record number order, with its deleted mark: the
// records a scan gives are the live ones, the others are read by their numbers.
result<> read_everything(table_file& f, std::vector<record>& rows, std::vector<bool>& deleted) {
  auto n = f.record_count();
  if (!n) return std::move(n).error();
  rows.assign(static_cast<std::size_t>(*n), record{});
  // All records count as deleted until the scan shows them. With three records of which the scan
  // gives 1 and 3, the marks end as false, true, false, and record 2 is read by its number below.
  deleted.assign(static_cast<std::size_t>(*n), true);
  auto live = f.stream(0, false, {}, 0);
  for (;;) {
    auto r = live->next();
    if (!r) return std::move(r).error();
    if (!*r) break;
    table_row& row = **r;
    // A number outside the count taken above has no place in the vectors and would index past
    // them.
    if (row.rec < 1 || row.rec > *n) continue;
    auto i = static_cast<std::size_t>(row.rec - 1);
    rows[i].swap(row.values);
    deleted[i] = false;
  }
  table_row row;
  for (long rec = 1; rec <= *n; ++rec) {
    auto i = static_cast<std::size_t>(rec - 1);
    if (!deleted[i]) continue;
    auto found = f.reread(rec, 0, row);
    if (!found) return std::move(found).error();
    // A number that yields no record gets a blank one, still marked deleted, so the records after
    // it keep their numbers.
    rows[i] = *found ? row.values : blank_record(f.structure());
  }
  return ok();
}

// Copies one table that this program does not have open: `open` holds it alone, `write`
// writes its records elsewhere.
template <class Open, class Write>
result<> copy_one(const table_registry& reg, const fs::path& file, Open open, Write write) {
  if (reg.shared_file(file))
    return failure{table_err::file_in_use, "Plik '" + fs_name(file) + "' jest już otwarty."};
  // Lives until write has returned, so the source stays held alone while the copy is made.
  auto f = open();
  if (!f) return std::move(f).error();
  std::vector<record> rows;
  std::vector<bool> deleted;
  if (auto r = read_everything(**f, rows, deleted); !r) return r;
  return write((*f)->structure(), rows, deleted);
}

// Returns false so that callers can report and leave in one statement. It takes no
// table_registry::busy itself, as both callers hold one already.
bool report(runtime& rt, const failure& err, std::string_view routine, std::string_view database) {
  rt.tables().raise(err, std::string(routine), std::string(routine) + " " + std::string(database));
  return false;
}

}  // namespace

bool copy_tables_to_server(runtime& rt, std::string_view database,
                           std::vector<std::string>* copied) {
  constexpr std::string_view routine = "copy_tables_to_server";
  table_registry& reg = rt.tables();
  table_registry::busy hold(reg);
  if (!has_table_server(rt, database))
    return report(rt,
                  {table_err::file_missing,
                   "Plik '" + fs_name(table_server_file(rt, database)) + "' nie istnieje."},
                  routine, database);
  fs::path catalog = reg.database_path(database);
  auto srv = read_table_server(rt, database);
  if (!srv) return report(rt, srv.error(), routine, database);
  if (!is_file(catalog))
    return report(rt, {table_err::file_missing, "Plik '" + fs_name(catalog) + "' nie istnieje."},
                  routine, database);
  auto members = catalog_members(catalog);
  if (!members) return report(rt, members.error(), routine, database);
  for (const auto& m : *members) {
    auto open = [&] { return table_file::open(m.file, true); };
    auto write = [&](const table_structure& s, const std::vector<record>& rows,
                     const std::vector<bool>& deleted) {
      return pg_write_table(*srv, server_database_name(database), fs_name(m.file.stem()), s, rows,
                            &deleted);
    };
    if (auto r = copy_one(reg, m.file, open, write); !r)
      return report(rt, r.error(), routine, database);
    if (copied) copied->push_back(fs_name(m.file.stem()));
  }
  return true;
}

bool copy_tables_to_files(runtime& rt, std::string_view database,
                          std::vector<std::string>* copied) {
  constexpr std::string_view routine = "copy_tables_to_files";
  table_registry& reg = rt.tables();
  table_registry::busy hold(reg);
  std::string on_server = server_database_name(database);
  auto srv = read_table_server(rt, database);
  if (!srv) return report(rt, srv.error(), routine, database);
  auto names = pg_table_names(*srv, on_server);
  if (!names) return report(rt, names.error(), routine, database);
  // The names come from the server and become files beside the catalog: one that would
  // leave that folder stops the copy before anything is written.
  for (const auto& name : *names)
    if (!plain_file_name(name + ".dbf"))
      return report(rt,
                    {table_err::invalid_name,
                     "Tabela \"" + name + "\" z serwera nie może być plikiem bazy danych."},
                    routine, database);
  fs::path catalog = reg.database_path(database);
  std::vector<catalog_member> members;
  // A missing catalog is created and the member list stays empty, so the tables then get files
  // beside it.
  if (!is_file(catalog)) {
    if (auto r = create_catalog_file(catalog); !r) return report(rt, r.error(), routine, database);
  } else {
    auto listed = catalog_members(catalog);
    if (!listed) return report(rt, listed.error(), routine, database);
    members = std::move(*listed);
  }
  for (const auto& name : *names) {
    // The file the catalog lists for the table, else one beside the catalog.
    fs::path file;
    // Names are compared in upper case, and the last match wins should the catalog list several.
    for (const auto& m : members)
      if (upper_1250(fs_name(m.file.stem())) == upper_1250(name)) file = m.file;
    if (file.empty()) {
      file = catalog.parent_path() / (lower_1250(name) + ".dbf");
      // The server's "KLIENCI" gives "klienci.dbf"; when find_existing has a file for that path,
      // its answer is used from here on.
      if (auto found = find_existing(file)) file = *found;
    }
    // The target file has to be settled before this point, because copy_one also refuses it when
    // this program has it open.
    auto open = [&] { return pg_table_file::open_table(*srv, on_server, name, file, true); };
    auto write = [&](const table_structure& s, const std::vector<record>& rows,
                     const std::vector<bool>& deleted) {
      return write_table_files(file, catalog, s, std::string(trim(database)), rows, &deleted);
    };
    if (auto r = copy_one(reg, file, open, write); !r)
      return report(rt, r.error(), routine, database);
    // The list takes the file's name, which may differ from the server's in letter case.
    if (copied) copied->push_back(fs_name(file.stem()));
  }
  return true;
}

}  // namespace hlv
