// The run's open tables: numbered work areas (1 to 32767), each holding at most one table or
// cursor under an alias, one of them current; and the databases opened.
//
// File names. A table named "kody" (a path without extension, backslashes allowed, relative
// to the current folder) is the SQLite file "kody.dbf"; beside it "kody.lck" carries the
// locks of the programs using it. A database named "KPT" is the SQLite file "KPT.dbc" listing
// its tables. Existing files are found in any letter case (files copied from Windows keep
// their capitals). So the family's tests for path + ".DBF" and name + ".DBC" are tests for
// these files. Orders and memo texts live inside the .dbf file: the family's ".CDX" and
// ".FPT" names of a table stand for its .dbf file. A database with server settings
// (table_server.h) keeps its tables on that server under their names without extension.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "family/core/run_error.h"
#include "family/tables/table.h"
#include "family/tables/table_server.h"

namespace hlv {

class runtime;

enum class open_mode { shared, exclusive };

struct open_request {
  open_mode mode = open_mode::shared;
  std::string alias;   // empty: the file name
  int area = 0;        // 0: the lowest free area; -1: the current area; else that area
  bool again = false;  // a second view of a table this program has open already
  // The database the table belongs to; a database on a server (table_server.h) has its
  // tables there. Empty: a table of a database whose server settings lie in the table's
  // folder, else the file.
  std::string database;
};

class table_registry {
 public:
  explicit table_registry(runtime& rt);
  ~table_registry();
  table_registry(const table_registry&) = delete;
  table_registry& operator=(const table_registry&) = delete;

  runtime& rt() { return rt_; }

  static constexpr int max_area = 32767;
  int current_area() const { return current_; }
  // The table of the current area, or nothing.
  table* current();
  table* in_area(int area);
  table* find(std::string_view alias);
  int area_of(std::string_view alias) const;  // 0: not open
  bool used(std::string_view alias) const { return area_of(alias) != 0; }
  int lowest_free() const;
  bool select(int area);                // any area 1..max_area, empty or not
  bool select(std::string_view alias);  // 13 when no table has that alias
  void select_free() { current_ = lowest_free(); }

  // Opens a table into the area asked for (replacing what is open there); the current area
  // does not change. Nothing when it fails (reported to the error handler).
  table* open(std::string_view name, const open_request& req);
  // A temporary table in memory with the same operations, opened in the lowest free area
  // and made current. A table already open under the alias is closed first.
  table* create_cursor(std::string_view alias, const table_structure& s);
  void close(int area);
  bool close(std::string_view alias);
  void close_all();  // every table and database

  // Databases. The one opened last is the current database until it is closed.
  bool open_database(std::string_view name);
  bool database_open(std::string_view name) const;
  void close_databases();  // and every table
  // The current database's name as it was opened, and its file; empty when none is open.
  const std::string& current_database() const { return current_db_; }
  std::filesystem::path current_database_file() const;
  // Closes the current database with the tables opened from it; with no current database
  // every table.
  void close_current_database();

  // The file of a table or database name: the existing one in any letter case, else the
  // name the layer creates.
  std::filesystem::path table_path(std::string_view name) const;
  std::filesystem::path database_path(std::string_view name) const;
  bool table_exists(std::string_view name) const;
  // The table of that database: on its server when it has one, else the file.
  bool table_exists(std::string_view name, std::string_view database);
  // The catalog file or the server settings of the database.
  bool database_exists(std::string_view name) const;

  // Reports a failure to the runtime's error handler.
  error_reaction raise(const failure& err, std::string routine, std::string line_text);

  // Operations of tables hold this while they run, so that a table closed by the error
  // handler meanwhile stays valid until they return.
  struct busy {
    explicit busy(table_registry& r) : r_(r) { ++r_.busy_; }
    ~busy();
    busy(const busy&) = delete;
    busy& operator=(const busy&) = delete;
    table_registry& r_;
  };

  // The table file this runtime has open at `path`, if any.
  std::shared_ptr<table_file> shared_file(const std::filesystem::path& path) const;

 private:
  result<table*> open_checked(std::string_view name, const open_request& req);
  void retire(int area);

  runtime& rt_;
  int current_ = 1;
  std::map<int, std::unique_ptr<table>> areas_;
  std::vector<std::unique_ptr<table>> retired_;
  int busy_ = 0;
  std::map<std::string, std::filesystem::path> databases_;  // upper-case name -> file
  std::string current_db_;
};

bool valid_alias(std::string_view alias);

// Creates (or replaces, when nobody has it open) an empty table file, registered in the
// database when one is named. The table is not opened.
bool create_table(runtime& rt, std::string_view name, const table_structure& s,
                  std::string_view database = {});
// Creates the database file unless it exists.
bool create_database(runtime& rt, std::string_view name);

}  // namespace hlv
