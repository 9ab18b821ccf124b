/*
 * Turns text descriptions of fields and orders into checked table structures, fits values to their
 * fields and computes order keys. Field lists go through parse_fields and format_fields, and
 * check_structure runs each field through both to test it. An order key is compiled by key_parser
 * into a flat list of nodes with children before parents, which key_expr::eval then walks once per
 * record. Compiling checks argument types and literal widths, and eval relies on that, clamping
 * only the numbers that come from fields.
 */
#include "family/tables/table_structure.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "family/core/helpers.h"
#include "family/core/number_text.h"
#include "family/text/letter_case.h"
#include "family/text/lines.h"

namespace hlv {

namespace {

bool is_alpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Returns false so that a failing check can report and leave in one statement; a null `error`
// means the caller does not want the text.
bool set_error(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

// Bounds of an order key. Keys come with the table file from a shared folder, so a key past
// them makes a damaged table rather than a crash, an allocation that fails or a loop that does
// not end. Real keys are a few fields and calls long.
constexpr std::size_t max_key_text = 1024;
// Each call around a term adds one level, so upper(upper(kod)) reaches 3. Terms joined by "+" are
// read in a loop and add none.
constexpr int max_key_depth = 32;
// Widths and counts given to STR, LEFT, RIGHT, SUBSTR, PADL and PADR, and STR's decimals;
// values of fields beyond them are taken as the bound.
constexpr int max_key_width = 1024;
constexpr int max_key_decimals = 18;

// A width or count as a whole number from 0 to `bound`: nan and negatives are 0.
int bounded(double v, int bound) {
  // Written as a negation because nan fails every comparison. The bound is tested before the cast,
  // so infinity or a huge value never reaches it; 3.9 becomes 3.
  if (!(v > 0)) return 0;
  return v >= bound ? bound : static_cast<int>(v);
}

}  // namespace

// The factories lower the name, which the lookups below depend on, and set the fixed widths of the
// types that take none in a field list. They check nothing; check_structure does.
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
field_def field_def::datetime(std::string name) {
  return {lower_1250(name), field_type::datetime, 8, 0};
}
field_def field_def::memo(std::string name) {
  return {lower_1250(name), field_type::memo, 4, 0};
}

// Only the name asked for is trimmed and lowered. Stored names are compared as they are, so they
// must be lower case already, which check_structure enforces.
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

// Compares names and types only: other widths, a different order of fields and additional fields
// are all accepted, and an empty `wanted` is satisfied by any structure.
bool table_structure::has_fields_of(const table_structure& wanted) const {
  for (const field_def& f : wanted.fields) {
    const int i = field_index(f.name);
    if (i < 0 || fields[static_cast<std::size_t>(i)].type != f.type) return false;
  }
  return true;
}

// Also the rule for order names. key_parser::term reads names of the same characters, so a valid
// field name can be written in a key without quoting.
bool valid_field_name(std::string_view name) {
  if (name.empty() || name.size() > 128 || !is_alpha(name[0])) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return is_alpha(c) || is_digit(c) || c == '_'; });
}

bool parse_fields(std::string_view text, std::vector<field_def>& out, std::string* error) {
  out.clear();
  std::size_t pos = 0;
  // Clears the list as well, so that a failed parse leaves no partial result.
  auto fail = [&](const std::string& why) {
    out.clear();
    return set_error(error, "błędna definicja pól (" + why + ")");
  };
  while (pos < text.size()) {
    auto comma = text.find(',', pos);
    // A comma inside "N(5,1)" does not end the field.
    auto paren = text.find('(', pos);
    // For "cena N(5,1), nazwa C(30)" the first comma found is at 8, after the bracket at 6; the
    // search restarts from the closing bracket at 10 and finds the real separator at 11. In the
    // last field no comma is found and npos is larger than any position, so the bracket is still
    // checked for its end.
    if (paren != std::string_view::npos && paren < comma) {
      auto close = text.find(')', paren);
      if (close == std::string_view::npos) return fail("brak nawiasu");
      comma = text.find(',', close);
    }
    std::string_view item = trim(text.substr(pos, comma == text.npos ? text.npos : comma - pos));
    pos = comma == text.npos ? text.size() : comma + 1;
    // Lets a field list be spread over several lines with tabs for indentation.
    while (!item.empty() && (item.front() == '\n' || item.front() == '\r' || item.front() == '\t'))
      item = trim(item.substr(1));
    if (item.empty()) return fail("puste pole");
    auto sp = item.find(' ');
    if (sp == std::string_view::npos) return fail(std::string(item));
    std::string_view name = item.substr(0, sp);
    std::string_view type = trim(item.substr(sp + 1));
    if (!valid_field_name(name)) return fail(std::string(name));
    field_def f;
    f.name = lower_1250(name);
    int w = 0, d = 0;
    if (!type.empty() && type.size() > 1) {
      // The shortest text to pass is like "C()", so the length minus 3 below cannot wrap around.
      // Its empty width is then refused by from_chars.
      if (type[1] != '(' || type.back() != ')') return fail(std::string(item));
      std::string_view args = type.substr(2, type.size() - 3);
      auto c = args.find(',');
      std::string_view ws = trim(args.substr(0, c));
      std::string_view ds = c == args.npos ? std::string_view{} : trim(args.substr(c + 1));
      // from_chars stops quietly at the first character that is not part of the number, so the end
      // pointer is compared too; otherwise "5x" would pass as 5.
      auto r1 = std::from_chars(ws.data(), ws.data() + ws.size(), w);
      if (r1.ec != std::errc{} || r1.ptr != ws.data() + ws.size()) return fail(std::string(item));
      if (!ds.empty()) {
        auto r2 = std::from_chars(ds.data(), ds.data() + ds.size(), d);
        if (r2.ec != std::errc{} || r2.ptr != ds.data() + ds.size()) return fail(std::string(item));
      }
    }
    // Clearing bit 0x20 makes an ASCII letter upper case, so "n(5,1)" and "N(5,1)" mean the same.
    char t = type.empty() ? ' ' : static_cast<char>(type[0] & ~0x20);
    switch (t) {
      case 'C':
        // A bare "C" arrives here with width 0 and is refused.
        if (w < 1 || w > 254 || d != 0) return fail(std::string(item));
        f = field_def::text(f.name, w);
        break;
      case 'N':
        // Decimals need two more places, for the point and a digit before it: N(5,3) can hold
        // "1.234", while N(4,3) is refused.
        if (w < 1 || w > 20 || d < 0 || d > 15 || (d > 0 && d > w - 2))
          return fail(std::string(item));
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
        return fail(std::string(item));
    }
    // Types without a width must be a single letter, so "L(1)" is refused although its bracket
    // parsed correctly.
    if (t != 'C' && t != 'N' && type.size() > 1) return fail(std::string(item));
    // Names are already lower case here, so "Kod" and "KOD" count as the same field.
    for (const auto& other : out)
      if (other.name == f.name) return fail("powtórzone pole " + f.name);
    out.push_back(f);
  }
  if (out.empty()) return fail("brak pól");
  return true;
}

// Writes the form parse_fields reads. Decimals of 0 are left out because the parser takes a
// missing second number as 0.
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

// Reads one "name: key" per line. The first colon splits it, so a key may contain colons in its
// quoted texts. Names and keys are not checked here; check_structure does that.
bool parse_orders(std::string_view text, std::vector<order_def>& out, std::string* error) {
  out.clear();
  line_splitter lines(text, line_rule::lf_only);
  while (auto next = lines.next()) {
    std::string_view line = *next;
    if (trim(line).empty()) continue;
    auto colon = line.find(':');
    if (colon == std::string_view::npos) return set_error(error, "błędny opis porządku");
    out.push_back(
        {lower_1250(trim(line.substr(0, colon))), std::string(trim(line.substr(colon + 1)))});
  }
  return true;
}

std::string format_orders(const std::vector<order_def>& orders) {
  std::string out;
  for (const auto& o : orders) out += o.name + ": " + o.key + "\n";
  return out;
}

// Fields are checked before orders because the keys are compiled against the field list.
bool check_structure(const table_structure& s, std::string* error) {
  if (s.fields.empty()) return set_error(error, "tabela bez pól");
  for (std::size_t i = 0; i < s.fields.size(); ++i) {
    const auto& f = s.fields[i];
    if (!valid_field_name(f.name) || f.name != lower_1250(f.name))
      return set_error(error, "błędna nazwa pola: " + f.name);
    for (std::size_t j = 0; j < i; ++j)
      if (s.fields[j].name == f.name) return set_error(error, "powtórzone pole " + f.name);
    // The field list text is the one check of widths and decimals.
    std::vector<field_def> one;
    // A field must survive being written and read back unchanged. A date field of width 10 is
    // written as "D", comes back with width 8 and is therefore refused. Comparing one[0] is valid
    // because a successful parse yields at least one field.
    if (!parse_fields(format_fields({f}), one, error) || one[0] != f) return false;
  }
  for (std::size_t i = 0; i < s.orders.size(); ++i) {
    const auto& o = s.orders[i];
    if (!valid_field_name(o.name) || o.name != lower_1250(o.name))
      return set_error(error, "błędna nazwa porządku: " + o.name);
    for (std::size_t j = 0; j < i; ++j)
      if (s.orders[j].name == o.name) return set_error(error, "powtórzony porządek " + o.name);
    // Compiled only to see whether it is valid; the result is dropped. A key naming an unknown or
    // a memo field fails here.
    if (!key_expr::compile(o.key, s.fields, error)) return false;
  }
  return true;
}

// Builds the structure aside and moves it into `out` only after it passes, so a failure leaves
// `out` as it was. Order names are normalised first, since check_structure refuses capitals.
bool make_structure(std::string_view fields, const std::vector<order_def>& orders,
                    table_structure& out, std::string* error) {
  table_structure s;
  if (!parse_fields(fields, s.fields, error)) return false;
  for (const auto& o : orders) s.orders.push_back({lower_1250(trim(o.name)), o.key});
  if (!check_structure(s, error)) return false;
  out = std::move(s);
  return true;
}

// A blank text already has the full width of its field, the same shape fit_value gives to other
// texts; a blank memo is empty.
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

// Values stand in the order of the fields. key_expr::eval picks them by that position.
record blank_record(const table_structure& s) {
  record r;
  r.reserve(s.fields.size());
  for (const auto& f : s.fields) r.push_back(blank_value(f));
  return r;
}

// Makes a value storable in the field, changing it in place. An unset value becomes the field's
// blank, and a text is silently cut or padded to the width. A value of another type is a mismatch
// and is not converted.
fit fit_value(const field_def& f, scalar& v) {
  if (std::holds_alternative<std::monostate>(v)) {
    v = blank_value(f);
    return fit::ok;
  }
  switch (f.type) {
    case field_type::text: {
      auto* s = std::get_if<std::string>(&v);
      if (!s) return fit::mismatch;
      s->resize(static_cast<std::size_t>(f.width), ' ');
      return fit::ok;
    }
    case field_type::memo:
      return std::holds_alternative<std::string>(v) ? fit::ok : fit::mismatch;
    case field_type::number: {
      auto* d = std::get_if<double>(&v);
      if (!d) return fit::mismatch;
      // Nan and infinity have no decimal form to measure, so they are turned away before the loop.
      if (!std::isfinite(*d)) return fit::overflow;
      // Gives up decimals until the number fits. In N(5,2), 123.456 would need the 6 characters of
      // "123.46", so it is stored as 123.5. With 0 decimals 123456 still takes 6 characters, which
      // is an overflow, and the value stays unchanged.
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

// ---- order keys ----------------------------------------------------------------------------

enum class vtype { text, number, date, datetime, logical };

// One struct for all kinds, `what` telling which members count. Children are held as indexes into
// nodes_, which stay valid when the list grows and moves its elements.
struct key_expr::node {
  enum kind { field, call, number, text } what = field;
  int index = -1;    // field
  std::string name;  // call
  std::vector<int> args;
  double num = 0;
  std::string str;
  vtype type = vtype::text;
};

// Defined after `node` because creating and destroying the node list needs the complete type.
key_expr::key_expr() = default;
key_expr::~key_expr() = default;

// A recursive descent parser: expr reads terms joined by "+", and term reads a number, a quoted
// text, a field, or a call whose arguments are again expr. Both return the index of the node they
// added, or -1 on failure.
class key_parser {
 public:
  key_parser(std::string_view text, const std::vector<field_def>& fields, key_expr& out)
      : s_(text), fields_(fields), out_(out) {}

  bool parse(std::string* error) {
    // Checked first, which also keeps the later messages short, as they quote the whole key.
    if (s_.size() > max_key_text)
      return set_error(error, "klucz dłuższy niż " + std::to_string(max_key_text) + " znaków");
    int root = expr();
    skip_blanks();
    // Text left over after a complete expression is an error too: "kod nazwa" stops before the
    // second name. No reason has been recorded then, so the general message is used.
    if (root < 0 || pos_ != s_.size())
      return set_error(error, why_.empty() ? "błąd składni klucza: " + std::string(s_) : why_);
    // A number field alone is no key, but str() around it is. The last line of eval relies on this
    // check.
    if (out_.nodes_[static_cast<std::size_t>(root)].type != vtype::text)
      return set_error(error, "klucz musi być tekstem: " + std::string(s_));
    out_.root_ = root;
    return true;
  }

 private:
  void skip_blanks() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
  }
  bool eat(char c) {
    skip_blanks();
    if (pos_ < s_.size() && s_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  // Callers add a node only after its arguments, which puts children before parents in the list.
  // eval depends on that order.
  int add(key_expr::node n) {
    out_.nodes_.push_back(std::move(n));
    return static_cast<int>(out_.nodes_.size()) - 1;
  }
  // Keeps the first reason, the one closest to the mistake, while the -1 travels up through the
  // callers.
  int fail(std::string why) {
    if (why_.empty()) why_ = std::move(why) + ": " + std::string(s_);
    return -1;
  }
  vtype type_of(int n) const { return out_.nodes_[static_cast<std::size_t>(n)].type; }

  int expr() {
    int left = term();
    // Groups to the left: a + b + c becomes (a + b) + c. The joined node keeps the default type,
    // text, so it can be joined again.
    while (left >= 0 && eat('+')) {
      int right = term();
      if (right < 0) return -1;
      if (type_of(left) != vtype::text || type_of(right) != vtype::text)
        return fail("\"+\" łączy tylko teksty");
      key_expr::node n;
      n.what = key_expr::node::call;
      n.name = "+";
      n.args = {left, right};
      left = add(std::move(n));
    }
    return left;
  }

  // Counts the nesting of the term being read.
  struct nesting {
    int& depth;
    explicit nesting(int& d) : depth(++d) {}
    ~nesting() { --depth; }
    nesting(const nesting&) = delete;
    nesting& operator=(const nesting&) = delete;
  };

  int term() {
    // Undone by the destructor on each of the many returns below, so terms side by side do not add
    // up.
    nesting level(depth_);
    if (depth_ > max_key_depth) return fail("klucz zagnieżdżony zbyt głęboko");
    skip_blanks();
    if (pos_ >= s_.size()) return fail("niepełny klucz");
    char c = s_[pos_];
    // A number must begin with a digit, so literals are never negative. from_chars stops at the
    // comma or bracket that follows and also takes exponents such as 1e3.
    if (is_digit(c)) {
      double v = 0;
      auto r = std::from_chars(s_.data() + pos_, s_.data() + s_.size(), v);
      if (r.ec != std::errc{}) return fail("zła liczba");
      pos_ = static_cast<std::size_t>(r.ptr - s_.data());
      key_expr::node n;
      n.what = key_expr::node::number;
      n.num = v;
      n.type = vtype::number;
      return add(std::move(n));
    }
    if (c == '"' || c == '\'') {
      // There are no escapes: the text runs to the next quote of the same kind, and the other kind
      // may stand inside it.
      auto end = s_.find(c, pos_ + 1);
      if (end == std::string_view::npos) return fail("niezamknięty tekst");
      key_expr::node n;
      n.what = key_expr::node::text;
      n.str = std::string(s_.substr(pos_ + 1, end - pos_ - 1));
      pos_ = end + 1;
      return add(std::move(n));
    }
    if (!is_alpha(c)) return fail("błąd składni klucza");
    std::size_t start = pos_;
    while (pos_ < s_.size() && (is_alpha(s_[pos_]) || is_digit(s_[pos_]) || s_[pos_] == '_'))
      ++pos_;
    std::string name = lower_1250(s_.substr(start, pos_ - start));
    // The bracket alone decides between call and field, so a field named like a function can still
    // be used in a key.
    if (!eat('(')) {
      for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].name != name) continue;
        key_expr::node n;
        n.what = key_expr::node::field;
        n.index = static_cast<int>(i);
        switch (fields_[i].type) {
          case field_type::text:
            n.type = vtype::text;
            break;
          case field_type::number:
            n.type = vtype::number;
            break;
          case field_type::date:
            n.type = vtype::date;
            break;
          case field_type::datetime:
            n.type = vtype::datetime;
            break;
          case field_type::logical:
            n.type = vtype::logical;
            break;
          case field_type::memo:
            return fail("pole memo w kluczu");
        }
        return add(std::move(n));
      }
      return fail("nieznane pole " + name);
    }
    key_expr::node n;
    n.what = key_expr::node::call;
    n.name = name;
    // An empty argument list gets past this point, but check_call refuses it because each function
    // needs at least one argument.
    if (!eat(')')) {
      do {
        int a = expr();
        if (a < 0) return -1;
        n.args.push_back(a);
      } while (eat(','));
      if (!eat(')')) return fail("brak nawiasu");
    }
    return check_call(std::move(n));
  }

  // Checks the count and types of the arguments so that eval can read them without testing. As
  // each function returns text, a numeric argument can only be a literal or a number field.
  int check_call(key_expr::node n) {
    auto argc = n.args.size();
    auto arg = [&](std::size_t i) { return type_of(n.args[i]); };
    auto numbers_from = [&](std::size_t i) {
      for (; i < argc; ++i)
        if (arg(i) != vtype::number) return false;
      return true;
    };
    const std::string& f = n.name;
    bool ok = false;
    if (f == "upper" || f == "lower" || f == "alltrim" || f == "ltrim" || f == "rtrim" ||
        f == "trim")
      ok = argc == 1 && arg(0) == vtype::text;
    else if (f == "str")
      ok = argc >= 1 && argc <= 3 && numbers_from(0);
    else if (f == "dtos" || f == "dtoc")
      ok = argc == 1 && (arg(0) == vtype::date || arg(0) == vtype::datetime);
    else if (f == "ttos" || f == "ttoc")
      ok = argc == 1 && arg(0) == vtype::datetime;
    else if (f == "left" || f == "right")
      ok = argc == 2 && arg(0) == vtype::text && numbers_from(1);
    else if (f == "substr")
      ok = (argc == 2 || argc == 3) && arg(0) == vtype::text && numbers_from(1);
    else if (f == "padl" || f == "padr")
      ok = (argc == 2 || (argc == 3 && arg(2) == vtype::text)) && arg(0) == vtype::text &&
           arg(1) == vtype::number;
    else
      return fail("nieznana funkcja " + f);
    if (!ok) return fail("złe argumenty funkcji " + f);
    // Widths written into the key as numbers are checked here; those from fields when the key
    // is made.
    auto literal_within = [&](std::size_t i, int bound) {
      // An absent optional argument passes, and so does one that is not a literal, such as the
      // fill text of padl or a number field.
      if (i >= argc) return true;
      const key_expr::node& a = out_.nodes_[static_cast<std::size_t>(n.args[i])];
      return a.what != key_expr::node::number || std::fabs(a.num) <= bound;
    };
    bool is_str = f == "str";
    bool widths =
        is_str || f == "left" || f == "right" || f == "substr" || f == "padl" || f == "padr";
    // Argument 0 is the value itself and has no bound. The third argument of str is its decimals,
    // so str(cena,10,19) is refused while 18 is accepted.
    if (widths && (!literal_within(1, max_key_width) ||
                   !literal_within(2, is_str ? max_key_decimals : max_key_width)))
      return fail("za duża szerokość w funkcji " + f);
    n.type = vtype::text;
    return add(std::move(n));
  }

  std::string_view s_;
  const std::vector<field_def>& fields_;
  key_expr& out_;
  std::size_t pos_ = 0;
  int depth_ = 0;
  std::string why_;
};

// Returns null with the reason when the key is invalid. The result refers to fields by position,
// so it may be used only with records laid out like the field list given here.
std::shared_ptr<const key_expr> key_expr::compile(std::string_view text,
                                                  const std::vector<field_def>& fields,
                                                  std::string* error) {
  std::shared_ptr<key_expr> k(new key_expr());
  key_parser p(text, fields, *k);
  if (!p.parse(error)) return nullptr;
  return k;
}

// Year, month and day with leading zeros make text order equal date order: 5 March 2024 is
// "20240305". The empty date has the same length in blanks, which sort before digits.
std::string table_date_digits(const date& d) {
  if (d.empty()) return std::string(8, ' ');
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02u%02u", d.year() % 10000, d.month(), d.day());
  return buf;
}

// Appends the time as six digits, so 14:07:09 ends in "140709"; an empty value is 14 blanks.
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

// Testing for digits first is needed because from_chars would accept a minus sign. Blanks fail the
// test and give the empty date back. Characters after the eighth are ignored, which lets the
// function below pass its whole text.
date table_date_from_digits(std::string_view s) {
  int y = 0, m = 0, d = 0;
  if (s.size() < 8 || !std::all_of(s.begin(), s.begin() + 8, is_digit) ||
      !read_number(s.substr(0, 4), y) || !read_number(s.substr(4, 2), m) ||
      !read_number(s.substr(6, 2), d))
    return {};
  return date{y, static_cast<unsigned>(m), static_cast<unsigned>(d)};
}

// Needs all 14 digits: a text with only a date gives an empty value, not midnight.
datetime table_datetime_from_digits(std::string_view s) {
  date d = table_date_from_digits(s);
  int h = 0, mi = 0, sec = 0;
  if (d.empty() || s.size() < 14 || !std::all_of(s.begin() + 8, s.begin() + 14, is_digit) ||
      !read_number(s.substr(8, 2), h) || !read_number(s.substr(10, 2), mi) ||
      !read_number(s.substr(12, 2), sec))
    return {};
  return datetime{d, h, mi, sec};
}

namespace {

std::size_t count_of(double v) {
  return static_cast<std::size_t>(bounded(v, max_key_width));
}

}  // namespace

// The record must hold the types of the fields the key was compiled with, because std::get throws
// on another type.
std::string key_expr::eval(const record& r) const {
  // Nodes are stored children first, so one pass in order evaluates the whole tree.
  std::vector<scalar> val(nodes_.size());
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    const node& n = nodes_[i];
    auto text = [&](std::size_t a) -> const std::string& {
      return std::get<std::string>(val[static_cast<std::size_t>(n.args[a])]);
    };
    auto num = [&](std::size_t a) { return as_number(val[static_cast<std::size_t>(n.args[a])]); };
    switch (n.what) {
      case node::field:
        val[i] = r[static_cast<std::size_t>(n.index)];
        continue;
      case node::number:
        val[i] = n.num;
        continue;
      case node::text:
        val[i] = n.str;
        continue;
      case node::call:
        break;
    }
    const std::string& f = n.name;
    std::string out;
    if (f == "+") {
      out = text(0) + text(1);
    } else if (f == "upper") {
      out = upper_1250(text(0));
    } else if (f == "lower") {
      out = lower_1250(text(0));
    } else if (f == "alltrim") {
      out = std::string(trim(text(0)));
    } else if (f == "ltrim") {
      out = std::string(ltrim(text(0)));
    } else if (f == "rtrim" || f == "trim") {
      out = std::string(rtrim(text(0)));
    } else if (f == "str") {
      // Without further arguments str makes 10 characters with no decimals. Widths taken from
      // fields are clamped here, as the parser could only check literals.
      int w = n.args.size() > 1 ? bounded(num(1), max_key_width) : 10;
      int d = n.args.size() > 2 ? bounded(num(2), max_key_decimals) : 0;
      out = str(num(0), w, d);
    } else if (f == "dtos" || f == "dtoc") {
      const scalar& a = val[static_cast<std::size_t>(n.args[0])];
      // A datetime is reduced to its day, so dtos of it leaves out the time; ttos keeps it.
      date d =
          std::holds_alternative<datetime>(a) ? std::get<datetime>(a).day() : std::get<date>(a);
      out = f == "dtos" ? table_date_digits(d) : dtoc(d);
    } else if (f == "ttos" || f == "ttoc") {
      const auto& t = std::get<datetime>(val[static_cast<std::size_t>(n.args[0])]);
      out = f == "ttoc" ? ttoc(t) : table_datetime_digits(t);
    } else if (f == "left") {
      out = text(0).substr(0, std::min(text(0).size(), count_of(num(1))));
    } else if (f == "right") {
      std::size_t k = std::min(text(0).size(), count_of(num(1)));
      out = text(0).substr(text(0).size() - k);
    } else if (f == "substr") {
      // Positions count from 1: substr("ABCDE",2,3) gives "BCD". A start of 0 or past the end
      // gives empty text, and the test also keeps start - 1 from wrapping around.
      std::size_t start = count_of(num(1));
      const std::string& s = text(0);
      if (start >= 1 && start <= s.size())
        out = s.substr(start - 1, n.args.size() > 2 ? count_of(num(2)) : std::string::npos);
    } else if (f == "padl" || f == "padr") {
      // The text is cut to w first, so w - out.size() cannot wrap around. padl("7",3,"0") gives
      // "007", while padl("12345",3) keeps the first three characters, "123".
      std::size_t w = count_of(num(1));
      // Only the first character of the fill text is used; a missing or empty one means a blank.
      char fill = n.args.size() > 2 && !text(2).empty() ? text(2)[0] : ' ';
      out = text(0).substr(0, std::min(text(0).size(), w));
      if (f == "padl")
        out.insert(0, w - out.size(), fill);
      else
        out.append(w - out.size(), fill);
    }
    val[i] = std::move(out);
  }
  return std::get<std::string>(val[static_cast<std::size_t>(root_)]);
}

}  // namespace hlv
