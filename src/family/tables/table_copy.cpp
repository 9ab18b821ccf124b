#include "family/tables/table_copy.h"
#include "family/tables/detail/disk_looks.h"

#include "family/core/existing_file.h"
#include "family/core/file_names.h"
#include "family/core/helpers.h"
#include "family/files/files.h"
#include "family/tables/detail/catalog.h"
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
bool read_everything(table_file& f, std::vector<record>& rows, std::vector<bool>& deleted,
                     failure& err) {
  long n = f.record_count(err);
  if (n < 0) return false;
  rows.assign(static_cast<std::size_t>(n), record{});
  deleted.assign(static_cast<std::size_t>(n), true);
  auto live = f.stream(0, false, {}, 0);
  table_row* r = nullptr;
  int got = 0;
  while ((got = live->next(r, err)) == 1) {
    if (r->rec < 1 || r->rec > n) continue;
    auto i = static_cast<std::size_t>(r->rec - 1);
    rows[i].swap(r->values);
    deleted[i] = false;
  }
  if (got < 0) return false;
  table_row row;
  for (long rec = 1; rec <= n; ++rec) {
    auto i = static_cast<std::size_t>(rec - 1);
    if (!deleted[i]) continue;
    int found = f.reread(rec, 0, row, err);
    if (found < 0) return false;
    rows[i] = found == 1 ? row.values : blank_record(f.structure());
  }
  return true;
}

// Copies one table that this program does not have open: `open` holds it alone, `write`
// writes its records elsewhere.
template <class Open, class Write>
bool copy_one(const table_registry& reg, const fs::path& file, Open open, Write write,
              failure& err) {
  if (reg.shared_file(file)) {
    err = {table_err::file_in_use, "Plik '" + fs_name(file) + "' jest już otwarty."};
    return false;
  }
  auto f = open();
  std::vector<record> rows;
  std::vector<bool> deleted;
  return f && read_everything(*f, rows, deleted, err) && write(f->structure(), rows, deleted);
}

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
  failure err;
  table_server srv;
  if (!has_table_server(rt, database)) {
    err = {table_err::file_missing,
           "Plik '" + fs_name(table_server_file(rt, database)) + "' nie istnieje."};
    return report(rt, err, routine, database);
  }
  fs::path catalog = reg.database_path(database);
  std::vector<catalog_member> members;
  if (!read_table_server(rt, database, srv, err)) return report(rt, err, routine, database);
  if (!is_file(catalog)) {
    err = {table_err::file_missing, "Plik '" + fs_name(catalog) + "' nie istnieje."};
    return report(rt, err, routine, database);
  }
  if (!catalog_members(catalog, members, err)) return report(rt, err, routine, database);
  for (const auto& m : members) {
    auto open = [&] { return table_file::open(m.file, true, err); };
    auto write = [&](const table_structure& s, const std::vector<record>& rows,
                     const std::vector<bool>& deleted) {
      return pg_write_table(srv, server_database_name(database), fs_name(m.file.stem()), s, rows,
                            &deleted, err);
    };
    if (!copy_one(reg, m.file, open, write, err)) return report(rt, err, routine, database);
    if (copied) copied->push_back(fs_name(m.file.stem()));
  }
  return true;
}

bool copy_tables_to_files(runtime& rt, std::string_view database,
                          std::vector<std::string>* copied) {
  constexpr std::string_view routine = "copy_tables_to_files";
  table_registry& reg = rt.tables();
  table_registry::busy hold(reg);
  failure err;
  table_server srv;
  std::vector<std::string> names;
  std::string on_server = server_database_name(database);
  if (!read_table_server(rt, database, srv, err) || !pg_table_names(srv, on_server, names, err))
    return report(rt, err, routine, database);
  // The names come from the server and become files beside the catalog: one that would
  // leave that folder stops the copy before anything is written.
  for (const auto& name : names)
    if (!plain_file_name(name + ".dbf")) {
      err = {table_err::invalid_name,
             "Tabela \"" + name + "\" z serwera nie może być plikiem bazy danych."};
      return report(rt, err, routine, database);
    }
  fs::path catalog = reg.database_path(database);
  std::vector<catalog_member> members;
  if (!is_file(catalog) ? !create_catalog_file(catalog, err)
                        : !catalog_members(catalog, members, err))
    return report(rt, err, routine, database);
  for (const auto& name : names) {
    // The file the catalog lists for the table, else one beside the catalog.
    fs::path file;
    for (const auto& m : members)
      if (upper_1250(fs_name(m.file.stem())) == upper_1250(name)) file = m.file;
    if (file.empty()) {
      file = catalog.parent_path() / (lower_1250(name) + ".dbf");
      if (auto found = find_existing(file)) file = *found;
    }
    auto open = [&] { return pg_table_file::open_table(srv, on_server, name, file, true, err); };
    auto write = [&](const table_structure& s, const std::vector<record>& rows,
                     const std::vector<bool>& deleted) {
      return write_table_files(file, catalog, s, std::string(trim(database)), rows, &deleted, err);
    };
    if (!copy_one(reg, file, open, write, err)) return report(rt, err, routine, database);
    if (copied) copied->push_back(fs_name(file.stem()));
  }
  return true;
}

}  // namespace hlv
