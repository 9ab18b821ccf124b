// The SQL both engines build their statements from: quoted names, the moves of a read, and
// each field type's column and stored value. Internal to the table layer.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "family/core/helpers.h"
#include "family/tables/detail/table_file.h"
#include "family/tables/table_codec.h"

namespace hlv {

std::string sql_quote_name(const std::string& name);

// The SQL of one move of the engines' reads: `head` selects the live records ("... WHERE
// <not deleted>"), `k` is the order's key column (`ordered`) and the parameters are written
// `key_param` and `rec_param`. Next and previous in an order compare the key alone, or the
// key and the record number together when `key_and_number`.
std::string nav_sql(table_file::nav how, const std::string& head, const std::string& k,
                    bool ordered, const std::string& key_param, const std::string& rec_param,
                    bool key_and_number);

enum class sql_engine { sqlite, postgres };

// The column a field of this type has in the engine's data table.
const char* column_type(field_type t, sql_engine engine);

// The value of field `f` as both engines store it, handed to `out` as one of
//   out.text(std::string)  texts in UTF-8 (a text field without its trailing blanks), dates
//                          "yyyy-mm-dd" and date-times "yyyy-mm-dd hh:mm:ss"
//   out.number(double), out.logical(bool)
//   out.none()             an empty date or date-time, NULL in its column
template <class Out>
void store_value(const field_def& f, const scalar& v, Out& out) {
  switch (f.type) {
    case field_type::text:
    case field_type::memo: {
      auto* whole = std::get_if<std::string>(&v);
      std::string_view t = whole ? std::string_view(*whole) : std::string_view();
      if (f.type == field_type::text) t = rtrim(t);
      out.text(cp1250_to_store(t));
      break;
    }
    case field_type::number:
      out.number(as_number(v));
      break;
    case field_type::logical:
      out.logical(as_logical(v));
      break;
    case field_type::date:
    case field_type::datetime: {
      std::string t;
      if (auto d = std::get_if<date>(&v)) t = date_to_store(*d);
      if (auto d = std::get_if<datetime>(&v)) t = datetime_to_store(*d);
      if (t.empty())
        out.none();
      else
        out.text(std::move(t));
      break;
    }
  }
}

// A text or memo field's value from its stored text, reusing the storage `v` has: a text
// field padded with blanks to its width again.
void text_from_store(const field_def& f, std::string_view stored, scalar& v);

}  // namespace hlv
