// What a table holds: its typed fields and its named orders. A structure is written as text,
// the way the family declares tables, and that text is what the table file keeps about
// itself:
//
//   fields:  "kod C(4), imie C(25), kasa N(2), rabat_t N(5,1), aktywny L, data D, log_in T,
//             info M"
//   orders:  {"kod", "UPPER(kod)"}, {"czas", "user+TTOC(czas)"}
//
// C text of a width (1-254, kept padded with blanks to the width, as the family reads it),
// N number of a width and decimals, L logical, D date, T date and time, M memo (text of any
// length, kept as stored). Field names are letters, digits and "_", beginning with a letter,
// compared without regard to case.
//
// An order's key is an expression over the record that gives text (key_expr.h). Records with
// equal keys follow record number order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "family/core/result.h"
#include "family/core/value.h"

namespace hlv {

enum class field_type { text, number, logical, date, datetime, memo };

struct field_def {
  std::string name;  // lower case
  field_type type = field_type::text;
  int width = 0;
  int decimals = 0;

  static field_def text(std::string name, int width);
  static field_def number(std::string name, int width, int decimals = 0);
  static field_def logical(std::string name);
  static field_def date(std::string name);
  static field_def datetime(std::string name);
  static field_def memo(std::string name);
  friend bool operator==(const field_def&, const field_def&) = default;
};

struct order_def {
  std::string name;  // lower case
  std::string key;   // key expression
  friend bool operator==(const order_def&, const order_def&) = default;
};

// One record's values in field order. Every value has its field's type: text padded to the
// width, numbers rounded to the decimals.
using record = std::vector<scalar>;

struct table_structure {
  std::vector<field_def> fields;
  std::vector<order_def> orders;

  // Index of the field or order, or -1.
  int field_index(std::string_view name) const;
  int order_index(std::string_view name) const;
  // Whether every field of `wanted` is here with its type (widths aside): a table another
  // program made under the same name may lack what a routine reads.
  bool has_fields_of(const table_structure& wanted) const;
  friend bool operator==(const table_structure& a, const table_structure& b) {
    return a.fields == b.fields && a.orders == b.orders;
  }
};

// The field list text and back. Parsing checks names, types and widths.
result<std::vector<field_def>> parse_fields(std::string_view text);
std::string format_fields(const std::vector<field_def>& fields);
// Orders as text, one a line: "name: expression".
result<std::vector<order_def>> parse_orders(std::string_view text);
std::string format_orders(const std::vector<order_def>& orders);

// A structure from the two texts, checked as a whole (every key compiles to text).
result<table_structure> make_structure(std::string_view fields,
                                       const std::vector<order_def>& orders);
result<> check_structure(const table_structure& s);
// A structure as a table stores it: its field list and its orders as text, checked whole.
result<table_structure> stored_structure(std::string_view fields, std::string_view orders);

// Letters, digits and "_", beginning with a letter, at most 128 characters.
bool valid_field_name(std::string_view name);

scalar blank_value(const field_def& f);
record blank_record(const table_structure& s);

enum class fit { ok, overflow, mismatch };
// Brings a value into its field's form: text cut or padded to the width, a number rounded to
// as many decimals as fit (overflow when the whole part does not), an empty value blank.
fit fit_value(const field_def& f, scalar& v);

// Dates as the family's keys and fixed-width files write them: "yyyymmdd" and
// "yyyymmddhhmmss", blanks when empty.
std::string table_date_digits(const date& d);
std::string table_datetime_digits(const datetime& t);
// "yyyymmdd" (and "yyyymmddhhmmss") back; anything else is the empty value.
date table_date_from_digits(std::string_view s);
datetime table_datetime_from_digits(std::string_view s);

}  // namespace hlv
