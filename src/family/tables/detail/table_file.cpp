/*
 * Holds what a table needs whatever engine stores it: its name for messages, the shared failures
 * and its compiled order keys. Opening, creating in memory and writing a new file are passed on to
 * the SQLite engine, whose errors come back unchanged. Orders count from 1 and 0 means record
 * number order, so order n uses the key at index n - 1.
 */
#include "family/tables/detail/table_file.h"

#include "family/core/file_names.h"
#include "family/tables/detail/sqlite_table.h"
#include "family/tables/table_errors.h"

namespace hlv {

namespace fs = std::filesystem;

std::string table_file::display_name() const {
  return in_memory() ? std::string("(kursor)") : fs_name(path_);
}

// The key is computed from `out.values`, so the caller must have filled these with the written
// record first.
void table_file::as_written(table_row& out, long rec, int order) const {
  out.version = unknown_version;
  out.rec = rec;
  out.key =
      order > 0 ? keys_[static_cast<std::size_t>(order - 1)]->eval(out.values) : std::string();
}

failure table_file::held_by_other(bool by_table, long rec) const {
  if (by_table)
    return {table_err::file_locked,
            "Plik '" + display_name() + "' jest używany przez innego użytkownika."};
  return {table_err::record_locked, "Rekord " + std::to_string(rec) + " tabeli '" + display_name() +
                                        "' jest używany przez innego użytkownika."};
}

std::string table_file::message_damaged() const {
  return "Tabela '" + display_name() + "' jest uszkodzona.";
}

void table_file::take_structure(table_structure st) {
  // The keys are compiled against the member, because `st` has been moved from by then. One entry
  // per order, in the same sequence, keeps key indexes and order numbers in step.
  structure_ = std::move(st);
  keys_.clear();
  for (const auto& o : structure_.orders)
    keys_.push_back(key_expr::compile(o.key, structure_.fields).value_or(nullptr));
}

result<std::shared_ptr<table_file>> table_file::open(const fs::path& file, bool exclusive) {
  auto t = sqlite_table_file::open_file(file, exclusive);
  if (!t) return std::move(t).error();
  return std::shared_ptr<table_file>(std::move(*t));
}

result<std::shared_ptr<table_file>> table_file::memory(const table_structure& s) {
  auto t = sqlite_table_file::in_memory_table(s);
  if (!t) return std::move(t).error();
  return std::shared_ptr<table_file>(std::move(*t));
}

result<> table_file::write_new(const fs::path& file, const table_structure& s,
                               const std::string& database, const std::vector<record>& rows,
                               const std::vector<bool>* deleted) {
  return sqlite_table_file::write_file(file, s, database, rows, deleted);
}

}  // namespace hlv
