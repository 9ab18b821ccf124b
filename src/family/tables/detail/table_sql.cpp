/*
 * Builds the SQL text and column definitions that the SQLite and PostgreSQL engines share, and
 * turns stored text back into field values. Each move of a read is a tail added to the caller's
 * head, which must already end in a WHERE condition, since further conditions join it with AND.
 * Reading back undoes what store_value() in the header did to a text.
 */
#include "family/tables/detail/table_sql.h"

namespace hlv {

std::string sql_quote_name(const std::string& name) {
  // Only names that passed valid_field_name() get here; quoting keeps words like "user" or
  // "data" usable as field names.
  return "\"" + name + "\"";
}

std::string nav_sql(table_file::nav how, const std::string& head, const std::string& k,
                    bool ordered, const std::string& key_param, const std::string& rec_param,
                    bool key_and_number) {
  using nav = table_file::nav;
  // The record number breaks ties between equal keys. Descending order turns both columns round,
  // so previous is the exact mirror of next.
  std::string by = ordered ? k + ", _rec" : "_rec";
  std::string by_desc = ordered ? k + " DESC, _rec DESC" : "_rec DESC";
  // From key "AB" and record 7 the pair finds "AB" with record 9 before "AC", while the key alone
  // goes straight to "AC".
  std::string after = key_and_number ? "(" + k + ", _rec)>(" + key_param + ", " + rec_param + ")"
                                     : k + ">" + key_param;
  std::string before = key_and_number ? "(" + k + ", _rec)<(" + key_param + ", " + rec_param + ")"
                                      : k + "<" + key_param;
  switch (how) {
    case nav::first:
      return head + " ORDER BY " + by + " LIMIT 1";
    case nav::last:
      return head + " ORDER BY " + by_desc + " LIMIT 1";
    case nav::seek:
      return head + " AND " + k + ">=" + key_param + " ORDER BY " + by + " LIMIT 1";
    case nav::by_rec:
      return head + " AND _rec=" + rec_param;
    case nav::next:
      return ordered ? head + " AND " + after + " ORDER BY " + by + " LIMIT 1"
                     : head + " AND _rec>" + rec_param + " ORDER BY _rec LIMIT 1";
    case nav::prev:
      return ordered ? head + " AND " + before + " ORDER BY " + by_desc + " LIMIT 1"
                     : head + " AND _rec<" + rec_param + " ORDER BY _rec DESC LIMIT 1";
  }
  return head;
}

const char* column_type(field_type t, sql_engine engine) {
  bool pg = engine == sql_engine::postgres;
  switch (t) {
    case field_type::text:
    case field_type::memo:
      return pg ? "text NOT NULL DEFAULT ''" : "TEXT NOT NULL DEFAULT ''";
    case field_type::number:
      return pg ? "double precision NOT NULL DEFAULT 0" : "REAL NOT NULL DEFAULT 0";
    case field_type::logical:
      return pg ? "boolean NOT NULL DEFAULT false" : "INTEGER NOT NULL DEFAULT 0";
    case field_type::date:
      // Date columns allow NULL because an empty date is stored as one.
      return pg ? "date" : "TEXT";
    case field_type::datetime:
      return pg ? "timestamp(0)" : "TEXT";
  }
  return pg ? "text" : "TEXT";
}

void text_from_store(const field_def& f, std::string_view stored, scalar& v) {
  auto* t = std::get_if<std::string>(&v);
  if (!t) t = &v.emplace<std::string>();
  store_to_cp1250(stored, *t);
  // Width 5 makes "AB" five characters again; a longer text is cut.
  if (f.type == field_type::text) t->resize(static_cast<std::size_t>(f.width), ' ');
}

}  // namespace hlv
