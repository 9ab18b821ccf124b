// Text files into and out of tables: fixed-width lines (the office's order list) and
// delimited lines (printer lists, contractor files, exports).
#include "family/core/file_names.h"
#include "family/core/helpers.h"
#include "family/core/number_text.h"
#include "family/files/files.h"
#include "family/tables/table.h"
#include "family/tables/table_errors.h"
#include "family/text/lines.h"

namespace hlv {

namespace {

// The lines of a text file: LF or CR LF, up to an end-of-file character; no line after the
// last line break.
std::vector<std::string_view> text_lines(std::string_view text) {
  // The pieces returned are views into the caller's text, so that buffer must live as long as the
  // lines are used.
  if (auto eof = text.find('\x1a'); eof != std::string_view::npos) text = text.substr(0, eof);
  return split_lines(text, line_rule::lf_cr_dropped);
}

// Gives a value of the field's type but not yet of its width or decimals; put_value sees to that
// with fit_value. Text keeps its blanks, and a date that does not parse becomes the empty date.
scalar value_from_text(const field_def& f, std::string_view piece) {
  switch (f.type) {
    case field_type::text:
      return std::string(piece);
    case field_type::memo:
      return std::string(piece);
    case field_type::number:
      return val(piece);
    case field_type::logical: {
      std::string_view t = trim(piece);
      // Only the first character counts, and anything else, a blank piece included, is false.
      return !t.empty() && (t[0] == 'T' || t[0] == 't' || t[0] == 'Y' || t[0] == 'y');
    }
    case field_type::date:
      return table_date_from_digits(trim(piece));
    case field_type::datetime:
      return table_datetime_from_digits(trim(piece));
  }
  return {};
}

// Column widths in the text differ from field_def::width for a datetime, which takes 14 characters
// here. Memo fields would fall under default, but append_sdf skips them before asking.
std::size_t sdf_width(const field_def& f) {
  switch (f.type) {
    case field_type::date:
      return 8;
    case field_type::datetime:
      return 14;
    case field_type::logical:
      return 1;
    default:
      return static_cast<std::size_t>(f.width);
  }
}

void put_value(record& r, std::size_t i, const field_def& f, std::string_view piece) {
  scalar v = value_from_text(f, piece);
  // A value the field cannot hold stays blank rather than stopping the whole import.
  if (fit_value(f, v) != fit::ok) v = blank_value(f);
  r[i] = std::move(v);
}

std::vector<std::string_view> split_delimited(std::string_view line, delimited_format fmt) {
  std::vector<std::string_view> out;
  std::size_t pos = 0;
  for (;;) {
    // A zero quote character turns quoting off, and a quote in the middle of a piece has no
    // special meaning.
    if (fmt.quote && pos < line.size() && line[pos] == fmt.quote) {
      // With ';' as separator, the text "a "b" c";x has quotes at 0, 3, 5 and 8. Those at 3 and 5
      // are not followed by ';', so the piece runs to 8 and comes out as a "b" c, inner quotes
      // kept; reading goes on at x.
      auto close = line.find(fmt.quote, pos + 1);
      // A quote that closes right before a separator (or the end) closes the text.
      while (close != std::string_view::npos && close + 1 < line.size() &&
             line[close + 1] != fmt.separator)
        close = line.find(fmt.quote, close + 1);
      // If no quote closes the text, control falls through to the plain split below and the
      // opening quote stays in the piece.
      if (close != std::string_view::npos) {
        out.push_back(line.substr(pos + 1, close - pos - 1));
        pos = close + 1;
        if (pos >= line.size()) break;
        ++pos;  // the separator
        continue;
      }
    }
    auto sep = line.find(fmt.separator, pos);
    // pos may equal line.size() here, after a separator at the end or on an empty line; substr
    // allows that and gives one last empty piece.
    out.push_back(line.substr(pos, sep == line.npos ? line.npos : sep - pos));
    if (sep == line.npos) break;
    pos = sep + 1;
  }
  return out;
}

}  // namespace

result<bool> table::import_rows(std::vector<record>&& rows) {
  // Both importers gather every row before calling this, so a file that cannot be read adds
  // nothing. With no rows the append is skipped, but show_end still runs.
  if (!rows.empty())
    if (auto r = file_->append(rows); !r) return std::move(r).error();
  show_end();
  return true;
}

bool table::append_sdf(const std::filesystem::path& file) {
  return attempt("append_sdf", "APPEND FROM " + fs_name(file) + " SDF", [&]() -> result<bool> {
    auto text = read_file(file);
    if (!text)
      return failure{table_err::file_missing,
                     "Plik '" + fs_name(file) + "' nie istnieje (" + text.error().message + ")."};
    const auto& fields = structure().fields;
    std::vector<record> rows;
    for (std::string_view line : text_lines(*text)) {
      record r = blank_record(structure());
      std::size_t pos = 0;
      for (std::size_t i = 0; i < fields.size(); ++i) {
        // A memo takes up no columns in the line and keeps the blank that blank_record gave it.
        if (fields[i].type == field_type::memo) continue;
        std::size_t w = sdf_width(fields[i]);
        // substr throws when it starts past the end, hence the test. For kod C(4), data D the line
        // "AB12202403" gives "AB12" and then "202403" padded to 8; trimmed again it is too short
        // for a date, so the date stays empty.
        std::string piece(pos < line.size() ? line.substr(pos, w) : std::string_view{});
        piece.resize(w, ' ');
        pos += w;
        put_value(r, i, fields[i], piece);
      }
      rows.push_back(std::move(r));
    }
    return import_rows(std::move(rows));
  });
}

bool table::append_delimited(const std::filesystem::path& file, delimited_format fmt) {
  return attempt(
      "append_delimited", "APPEND FROM " + fs_name(file) + " DELIMITED", [&]() -> result<bool> {
        auto text = read_file(file);
        if (!text)
          return failure{table_err::file_missing, "Plik '" + fs_name(file) + "' nie istnieje (" +
                                                      text.error().message + ")."};
        const auto& fields = structure().fields;
        std::vector<record> rows;
        for (std::string_view line : text_lines(*text)) {
          record r = blank_record(structure());
          auto pieces = split_delimited(line, fmt);
          std::size_t p = 0;
          // Pieces beyond the last field are ignored, and fields without a piece stay blank. A
          // memo uses up no piece, which matches copy_delimited leaving memos out.
          for (std::size_t i = 0; i < fields.size() && p < pieces.size(); ++i) {
            if (fields[i].type == field_type::memo) continue;
            put_value(r, i, fields[i], pieces[p++]);
          }
          rows.push_back(std::move(r));
        }
        return import_rows(std::move(rows));
      });
}

bool table::copy_delimited(const std::filesystem::path& file, delimited_format fmt) {
  std::string out;
  const auto& fields = structure().fields;
  // The whole text is built in memory before anything is written, so a scan that fails returns
  // below without touching the file.
  bool read_ok = scan([&] {
    bool first = true;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const field_def& f = fields[i];
      if (f.type == field_type::memo) continue;
      // The flag is used instead of i > 0 because a memo may be the first field, and the line must
      // not then begin with a separator.
      if (!first) out += fmt.separator;
      first = false;
      const scalar& v = values_[i];
      switch (f.type) {
        case field_type::text:
          if (fmt.quote) out += fmt.quote;
          // The padding is cut here and put back by fit_value when the file is read in again.
          out += rtrim(as_text(v));
          if (fmt.quote) out += fmt.quote;
          break;
        case field_type::number:
          out += fixed_text(as_number(v), f.decimals);
          break;
        case field_type::logical:
          out += as_logical(v) ? 'T' : 'F';
          break;
        case field_type::date:
          // An empty date is 8 blanks, which trim reduces to nothing; append_delimited reads the
          // empty piece back as an empty date.
          out += trim(table_date_digits(std::get<hlv::date>(v)));
          break;
        case field_type::datetime:
          out += trim(table_datetime_digits(std::get<hlv::datetime>(v)));
          break;
        case field_type::memo:
          break;
      }
    }
    out += "\r\n";
    return true;
  });
  if (!read_ok) return false;
  return attempt(
      "copy_delimited", "COPY TO " + fs_name(file) + " DELIMITED", [&]() -> result<bool> {
        auto written = write_file_atomic(file, out);
        if (written) return true;
        return failure{table_err::cannot_create, "Nie mogę utworzyć pliku '" + fs_name(file) +
                                                     "' (" + written.error().message + ")."};
      });
}

}  // namespace hlv
