/*
 * Translates between the text form of a table's fields and orders and the table_structure used in
 * memory, and brings single values into the form a field holds. make_structure and
 * stored_structure both parse first and then pass the result through check_structure, which sends
 * each field through format_fields and parse_fields again, so the limits on widths stand in one
 * place. Names are held in lower case throughout, and lookups and duplicate checks rely on that.
 * blank_value, fit_value and the date digit functions work on values, given only the field or the
 * date itself.
 */
#include "family/tables/table_structure.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "family/core/helpers.h"
#include "family/core/number_text.h"
#include "family/tables/detail/structure_text.h"
#include "family/tables/key_expr.h"
#include "family/text/letter_case.h"
#include "family/text/lines.h"

namespace hlv {

// The factories lower the name and set the type's width but check nothing; the limits are tested
// in parse_fields. A field_def filled in by hand must have its name lowered too, or field_index
// will not find it.
field_def field_def::text(std::string name, int width) {
  return {lower_1250(name), field_type::text, width, 0};
}
field_def field_def::number(std::string name, int width, int decimals) {
  return {lower_1250(name), field_type::number, width, decimals};
}
field_def field_def::logical(std::string name) {
  return {lower_1250(name), field_type::logical, 1, 0};
}
field_def field_def::date(std::string name) {
  return {lower_1250(name), field_type::date, 8, 0};
}
// The width is 8 although table_datetime_digits writes 14 characters, so code that lays out text
// must not take a datetime's column size from here.
field_def field_def::datetime(std::string name) {
  return {lower_1250(name), field_type::datetime, 8, 0};
}
field_def field_def::memo(std::string name) {
  return {lower_1250(name), field_type::memo, 4, 0};
}

// Only the name asked for is trimmed and lowered; the stored names are compared as they are.
int table_structure::field_index(std::string_view name) const {
  std::string n = lower_1250(trim(name));
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (fields[i].name == n) return static_cast<int>(i);
  return -1;
}

int table_structure::order_index(std::string_view name) const {
  std::string n = lower_1250(trim(name));
  for (std::size_t i = 0; i < orders.size(); ++i)
    if (orders[i].name == n) return static_cast<int>(i);
  return -1;
}

// The test runs one way: extra fields here and a different field order do not matter. A wanted
// "kod C(4)" is met by "kod C(10)" but not by "kod N(4)".
bool table_structure::has_fields_of(const table_structure& wanted) const {
  for (const field_def& f : wanted.fields) {
    const int i = field_index(f.name);
    if (i < 0 || fields[static_cast<std::size_t>(i)].type != f.type) return false;
  }
  return true;
}

// The blank, comma, colon and parentheses that separate things in the field and order texts are
// all refused, so a name that passes cannot be split wrongly when it is written out and parsed
// again.
bool valid_field_name(std::string_view name) {
  if (name.empty() || name.size() > 128 || !is_alpha(name[0])) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return is_alpha(c) || is_digit(c) || c == '_'; });
}

result<std::vector<field_def>> parse_fields(std::string_view text) {
  std::vector<field_def> out;
  std::size_t pos = 0;
  auto bad = [](const std::string& why) { return fail("błędna definicja pól (" + why + ")"); };
  while (pos < text.size()) {
    auto comma = text.find(',', pos);
    // A comma inside "N(5,1)" does not end the field.
    auto paren = text.find('(', pos);
    // In "rabat_t N(5,1), aktywny L" the first comma is at 11 and the parenthesis at 9, so the
    // search starts again after the ")" at 13 and finds the comma at 14. For the last field comma
    // may be npos, the largest value, so the comparison still holds.
    if (paren != std::string_view::npos && paren < comma) {
      auto close = text.find(')', paren);
      if (close == std::string_view::npos) return bad("brak nawiasu");
      comma = text.find(',', close);
    }
    std::string_view item = trim(text.substr(pos, comma == text.npos ? text.npos : comma - pos));
    pos = comma == text.npos ? text.size() : comma + 1;
    // Lets a field begin on a new line of the list: leading line breaks and tabs come off one at a
    // time, with the blanks between them.
    while (!item.empty() && (item.front() == '\n' || item.front() == '\r' || item.front() == '\t'))
      item = trim(item.substr(1));
    if (item.empty()) return bad("puste pole");
    auto sp = item.find(' ');
    if (sp == std::string_view::npos) return bad(std::string(item));
    std::string_view name = item.substr(0, sp);
    std::string_view type = trim(item.substr(sp + 1));
    if (!valid_field_name(name)) return bad(std::string(name));
    field_def f;
    f.name = lower_1250(name);
    int w = 0, d = 0;
    if (!type.empty() && type.size() > 1) {
      // In a two-character type the same character would have to be both "(" and ")", so whatever
      // passes has at least three and size() - 3 cannot wrap. "N(5,1)" has 6, which gives the
      // arguments "5,1".
      if (type[1] != '(' || type.back() != ')') return bad(std::string(item));
      std::string_view args = type.substr(2, type.size() - 3);
      auto c = args.find(',');
      std::string_view ws = trim(args.substr(0, c));
      std::string_view ds = c == args.npos ? std::string_view{} : trim(args.substr(c + 1));
      auto r1 = std::from_chars(ws.data(), ws.data() + ws.size(), w);
      // The number must use up all of its text, so "5x" is refused, as are an empty width and one
      // too large for int.
      if (r1.ec != std::errc{} || r1.ptr != ws.data() + ws.size()) return bad(std::string(item));
      if (!ds.empty()) {
        auto r2 = std::from_chars(ds.data(), ds.data() + ds.size(), d);
        if (r2.ec != std::errc{} || r2.ptr != ds.data() + ds.size()) return bad(std::string(item));
      }
    }
    // Clearing bit 0x20 turns an ASCII small letter into its capital: 'c' is 0x63 and becomes
    // 0x43, 'C'.
    char t = type.empty() ? ' ' : static_cast<char>(type[0] & ~0x20);
    switch (t) {
      case 'C':
        // A bare "C" arrives here with w still 0 and is refused by the lower limit; "N" without a
        // width fails the same way below.
        if (w < 1 || w > 254 || d != 0) return bad(std::string(item));
        f = field_def::text(f.name, w);
        break;
      case 'N':
        // Decimals need room for the point and at least one digit before it: N(5,3) can hold
        // "9.999", while N(5,4) is refused because 4 > 5 - 2.
        if (w < 1 || w > 20 || d < 0 || d > 15 || (d > 0 && d > w - 2))
          return bad(std::string(item));
        f = field_def::number(f.name, w, d);
        break;
      case 'L':
        f = field_def::logical(f.name);
        break;
      case 'D':
        f = field_def::date(f.name);
        break;
      case 'T':
        f = field_def::datetime(f.name);
        break;
      case 'M':
        f = field_def::memo(f.name);
        break;
      default:
        return bad(std::string(item));
    }
    // "L(1)" gets through the argument parsing above and is turned down here, since these types
    // have a fixed width.
    if (t != 'C' && t != 'N' && type.size() > 1) return bad(std::string(item));
    for (const auto& other : out)
      if (other.name == f.name) return bad("powtórzone pole " + f.name);
    out.push_back(f);
  }
  if (out.empty()) return bad("brak pól");
  return out;
}

std::string format_fields(const std::vector<field_def>& fields) {
  std::string out;
  for (const auto& f : fields) {
    if (!out.empty()) out += ", ";
    out += f.name;
    switch (f.type) {
      case field_type::text:
        out += " C(" + std::to_string(f.width) + ")";
        break;
      case field_type::number:
        out += " N(" + std::to_string(f.width);
        // Zero decimals are left out, and parse_fields reads a missing second number as 0, so
        // "N(2)" comes back as the same field.
        if (f.decimals) out += "," + std::to_string(f.decimals);
        out += ")";
        break;
      case field_type::logical:
        out += " L";
        break;
      case field_type::date:
        out += " D";
        break;
      case field_type::datetime:
        out += " T";
        break;
      case field_type::memo:
        out += " M";
        break;
    }
  }
  return out;
}

result<std::vector<order_def>> parse_orders(std::string_view text) {
  std::vector<order_def> out;
  line_splitter lines(text, line_rule::lf_only);
  while (auto next = lines.next()) {
    std::string_view line = *next;
    if (trim(line).empty()) continue;
    // The cut is at the first colon, so a key may contain colons of its own. Names and keys are
    // not checked until check_structure; an empty text simply means no orders.
    auto colon = line.find(':');
    if (colon == std::string_view::npos) return fail("błędny opis porządku");
    out.push_back(
        {lower_1250(trim(line.substr(0, colon))), std::string(trim(line.substr(colon + 1)))});
  }
  return out;
}

std::string format_orders(const std::vector<order_def>& orders) {
  std::string out;
  // A key has to stay on one line, because parse_orders takes each LF as the end of an order.
  for (const auto& o : orders) out += o.name + ": " + o.key + "\n";
  return out;
}

result<> check_structure(const table_structure& s) {
  if (s.fields.empty()) return fail("tabela bez pól");
  for (std::size_t i = 0; i < s.fields.size(); ++i) {
    const auto& f = s.fields[i];
    if (!valid_field_name(f.name) || f.name != lower_1250(f.name))
      return fail("błędna nazwa pola: " + f.name);
    for (std::size_t j = 0; j < i; ++j)
      if (s.fields[j].name == f.name) return fail("powtórzone pole " + f.name);
    // The field list text is the one check of widths and decimals.
    auto one = parse_fields(format_fields({f}));
    if (!one) return std::move(one).error();
    if ((*one)[0] != f) return failure{};
  }
  for (std::size_t i = 0; i < s.orders.size(); ++i) {
    const auto& o = s.orders[i];
    if (!valid_field_name(o.name) || o.name != lower_1250(o.name))
      return fail("błędna nazwa porządku: " + o.name);
    for (std::size_t j = 0; j < i; ++j)
      if (s.orders[j].name == o.name) return fail("powtórzony porządek " + o.name);
    // The compiled key is thrown away; compiling only proves that the expression works with these
    // fields. That is why the fields are checked first.
    if (auto key = key_expr::compile(o.key, s.fields); !key) return std::move(key).error();
  }
  return ok();
}

result<table_structure> stored_structure(std::string_view fields, std::string_view orders) {
  table_structure s;
  auto f = parse_fields(fields);
  if (!f) return std::move(f).error();
  auto o = parse_orders(orders);
  if (!o) return std::move(o).error();
  s.fields = std::move(*f);
  s.orders = std::move(*o);
  if (auto checked = check_structure(s); !checked) return std::move(checked).error();
  return s;
}

result<table_structure> make_structure(std::string_view fields,
                                       const std::vector<order_def>& orders) {
  table_structure s;
  auto parsed = parse_fields(fields);
  if (!parsed) return std::move(parsed).error();
  s.fields = std::move(*parsed);
  // Only the name is normalised here; the key is kept exactly as the caller wrote it, whereas
  // parse_orders also trims it.
  for (const auto& o : orders) s.orders.push_back({lower_1250(trim(o.name)), o.key});
  if (auto checked = check_structure(s); !checked) return std::move(checked).error();
  return s;
}

scalar blank_value(const field_def& f) {
  switch (f.type) {
    case field_type::text:
      return std::string(static_cast<std::size_t>(f.width), ' ');
    case field_type::memo:
      return std::string();
    case field_type::number:
      return 0.0;
    case field_type::logical:
      return false;
    case field_type::date:
      return date{};
    case field_type::datetime:
      return datetime{};
  }
  return {};
}

record blank_record(const table_structure& s) {
  record r;
  r.reserve(s.fields.size());
  for (const auto& f : s.fields) r.push_back(blank_value(f));
  return r;
}

// Changes v in place only when the answer is fit::ok. After an overflow or a mismatch v still
// holds what came in, and the caller decides what to store.
fit fit_value(const field_def& f, scalar& v) {
  if (std::holds_alternative<std::monostate>(v)) {
    v = blank_value(f);
    return fit::ok;
  }
  switch (f.type) {
    case field_type::text: {
      auto* s = std::get_if<std::string>(&v);
      if (!s) return fit::mismatch;
      // resize both cuts and pads: for C(4), "ab" becomes "ab" and two blanks, and "abcdef"
      // becomes "abcd".
      s->resize(static_cast<std::size_t>(f.width), ' ');
      return fit::ok;
    }
    case field_type::memo:
      return std::holds_alternative<std::string>(v) ? fit::ok : fit::mismatch;
    case field_type::number: {
      auto* d = std::get_if<double>(&v);
      if (!d) return fit::mismatch;
      if (!std::isfinite(*d)) return fit::overflow;
      // Decimals are given up one by one until the text fits. In N(5,1), 1234.56 needs 6
      // characters with one decimal but 4 with none, so 1235 is kept; 123456 needs 6 even without
      // decimals and overflows. A minus sign takes up width too.
      for (int dec = f.decimals; dec >= 0; --dec) {
        std::string t = fixed_text(*d, dec);
        if (t.size() <= static_cast<std::size_t>(f.width)) {
          *d = round_half_away(*d, dec);
          if (*d == 0) *d = 0;  // no negative zero in a table
          return fit::ok;
        }
      }
      return fit::overflow;
    }
    case field_type::logical:
      return std::holds_alternative<bool>(v) ? fit::ok : fit::mismatch;
    case field_type::date:
      return std::holds_alternative<date>(v) ? fit::ok : fit::mismatch;
    case field_type::datetime:
      return std::holds_alternative<datetime>(v) ? fit::ok : fit::mismatch;
  }
  return fit::mismatch;
}

std::string table_date_digits(const date& d) {
  if (d.empty()) return std::string(8, ' ');
  char buf[16];
  // The remainder keeps the year to four digits, so the text has the same 8 characters as the
  // blanks of an empty date and columns after it stay in place.
  std::snprintf(buf, sizeof buf, "%04d%02u%02u", d.year() % 10000, d.month(), d.day());
  return buf;
}

std::string table_datetime_digits(const datetime& t) {
  if (t.empty()) return std::string(14, ' ');
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d%02d%02d", t.hour(), t.minute(), t.second());
  return table_date_digits(t.day()) + buf;
}

namespace {
bool read_number(std::string_view s, int& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}
}  // namespace

date table_date_from_digits(std::string_view s) {
  int y = 0, m = 0, d = 0;
  // The length is tested first because the iterators below reach 8 characters in. The digit test
  // is needed as well, since from_chars would accept a minus sign. Characters after the eighth are
  // ignored, which lets table_datetime_from_digits pass its whole text.
  if (s.size() < 8 || !std::all_of(s.begin(), s.begin() + 8, is_digit) ||
      !read_number(s.substr(0, 4), y) || !read_number(s.substr(4, 2), m) ||
      !read_number(s.substr(6, 2), d))
    return {};
  return date{y, static_cast<unsigned>(m), static_cast<unsigned>(d)};
}

datetime table_datetime_from_digits(std::string_view s) {
  date d = table_date_from_digits(s);
  int h = 0, mi = 0, sec = 0;
  // Eight digits with no time give the empty value, not midnight. The ranges of hour, minute and
  // second are not tested here but left to datetime.
  if (d.empty() || s.size() < 14 || !std::all_of(s.begin() + 8, s.begin() + 14, is_digit) ||
      !read_number(s.substr(8, 2), h) || !read_number(s.substr(10, 2), mi) ||
      !read_number(s.substr(12, 2), sec))
    return {};
  return datetime{d, h, mi, sec};
}

}  // namespace hlv
