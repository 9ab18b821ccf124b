/*
 * Compiles the text of an order's key into a flat list of nodes and evaluates that list against a
 * record. The parser goes down from expr() through term() to check_call() and adds a node only
 * after its arguments, so eval() needs one forward pass and no recursion. Types and argument
 * counts are settled while compiling, which lets eval() take each value's type for granted. Fields
 * are held by position, so the record given to eval() must be laid out like the field list given
 * to compile().
 */
#include "family/tables/key_expr.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "family/core/helpers.h"
#include "family/core/number_text.h"
#include "family/tables/detail/structure_text.h"
#include "family/text/letter_case.h"

namespace hlv {

namespace {

// Bounds of an order key. Keys come with the table file from a shared folder, so a key past
// them makes a damaged table rather than a crash, an allocation that fails or a loop that does
// not end. Real keys are a few fields and calls long.
constexpr std::size_t max_key_text = 1024;
// Parsing a call's arguments recurses, so this limit also bounds the stack used. Terms joined with
// "+" are read one after another and add no depth.
constexpr int max_key_depth = 32;
// Widths and counts given to STR, LEFT, RIGHT, SUBSTR, PADL and PADR, and STR's decimals;
// values of fields beyond them are taken as the bound.
constexpr int max_key_width = 1024;
constexpr int max_key_decimals = 18;

// A width or count as a whole number from 0 to `bound`: nan and negatives are 0.
int bounded(double v, int bound) {
  if (!(v > 0)) return 0;
  // The bound is tested before the cast, because converting a double outside the range of int is
  // undefined. A fraction is dropped: 2.9 counts as 2.
  return v >= bound ? bound : static_cast<int>(v);
}

std::size_t count_of(double v) {
  return static_cast<std::size_t>(bounded(v, max_key_width));
}

}  // namespace

enum class vtype { text, number, date, datetime, logical };

// Which members matter depends on `what`. The numbers in `args` are positions in nodes_, each
// lower than the node's own.
struct key_expr::node {
  enum kind { field, call, number, text } what = field;
  int index = -1;    // field
  std::string name;  // call
  std::vector<int> args;
  double num = 0;
  std::string str;
  vtype type = vtype::text;
};

// Defined here because nodes_ needs the complete node type, which the header only declares.
key_expr::key_expr() = default;
key_expr::~key_expr() = default;

// Reads one key and writes its nodes straight into the key_expr it was given. Methods that read a
// part return its node's position, or -1 once a reason is kept in why_. It holds views of the text
// and field list, which must outlive it.
class key_parser {
 public:
  key_parser(std::string_view text, const std::vector<field_def>& fields, key_expr& out)
      : s_(text), fields_(fields), out_(out) {}

  result<> parse() {
    if (s_.size() > max_key_text)
      return hlv::fail("klucz dłuższy niż " + std::to_string(max_key_text) + " znaków");
    int root = expr();
    skip_blanks();
    // An expression can end before the text does: `upper(name) x` stops at x without a recorded
    // reason and gets the general message.
    if (root < 0 || pos_ != s_.size())
      return hlv::fail(why_.empty() ? "błąd składni klucza: " + std::string(s_) : why_);
    // eval() takes the root's value as a string, so a bare date or number has to go through a
    // function such as DTOS or STR.
    if (out_.nodes_[static_cast<std::size_t>(root)].type != vtype::text)
      return hlv::fail("klucz musi być tekstem: " + std::string(s_));
    out_.root_ = root;
    return ok();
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
  int add(key_expr::node n) {
    out_.nodes_.push_back(std::move(n));
    return static_cast<int>(out_.nodes_.size()) - 1;
  }
  // The first reason is kept; the callers above pass -1 on, so the message names the innermost
  // problem.
  int fail(std::string why) {
    if (why_.empty()) why_ = std::move(why) + ": " + std::string(s_);
    return -1;
  }
  vtype type_of(int n) const { return out_.nodes_[static_cast<std::size_t>(n)].type; }

  int expr() {
    int left = term();
    while (left >= 0 && eat('+')) {
      int right = term();
      if (right < 0) return -1;
      if (type_of(left) != vtype::text || type_of(right) != vtype::text)
        return fail("\"+\" łączy tylko teksty");
      // a+b+c is stored as a, b, (a+b), c, ((a+b)+c): operands stand before the node that joins
      // them.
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
    // Lowers the count on each way out of term(), early returns included.
    ~nesting() { --depth; }
    nesting(const nesting&) = delete;
    nesting& operator=(const nesting&) = delete;
  };

  int term() {
    nesting level(depth_);
    if (depth_ > max_key_depth) return fail("klucz zagnieżdżony zbyt głęboko");
    skip_blanks();
    if (pos_ >= s_.size()) return fail("niepełny klucz");
    char c = s_[pos_];
    // A sign is no digit, so "-5" does not reach this branch and is refused as a syntax error.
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
      // There is no escape character: the text runs to the next quote of the same kind, and the
      // other kind may stand inside it.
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
    // Lower-cased so that case does not matter; the comparison below is exact and so relies on
    // field names kept in lower case.
    std::string name = lower_1250(s_.substr(start, pos_ - start));
    // The bracket alone tells a function from a field: `left` is looked up as a field, `left(` as
    // a function.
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
    // The count is tested before arg(0), which would otherwise index an empty list.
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
      if (i >= argc) return true;
      const key_expr::node& a = out_.nodes_[static_cast<std::size_t>(n.args[i])];
      return a.what != key_expr::node::number || std::fabs(a.num) <= bound;
    };
    bool is_str = f == "str";
    bool widths =
        is_str || f == "left" || f == "right" || f == "substr" || f == "padl" || f == "padr";
    // Argument 1 is a width, count or start, argument 2 a count or STR's decimals; PADL's fill is
    // text and passes. LEFT(name, 2000) is refused here, while a field holding 2000 is cut to 1024
    // by eval().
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

result<std::shared_ptr<const key_expr>> key_expr::compile(std::string_view text,
                                                          const std::vector<field_def>& fields) {
  // The constructor is private, which rules out std::make_shared. When parsing fails the
  // half-built key goes away with k.
  std::shared_ptr<key_expr> k(new key_expr());
  key_parser p(text, fields, *k);
  if (auto parsed = p.parse(); !parsed) return std::move(parsed).error();
  return std::shared_ptr<const key_expr>(std::move(k));
}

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
      int w = n.args.size() > 1 ? bounded(num(1), max_key_width) : 10;
      int d = n.args.size() > 2 ? bounded(num(2), max_key_decimals) : 0;
      out = str(num(0), w, d);
    } else if (f == "dtos" || f == "dtoc") {
      const scalar& a = val[static_cast<std::size_t>(n.args[0])];
      date d =
          std::holds_alternative<datetime>(a) ? std::get<datetime>(a).day() : std::get<date>(a);
      out = f == "dtos" ? table_date_digits(d) : dtoc(d);
    } else if (f == "ttos" || f == "ttoc") {
      const auto& t = std::get<datetime>(val[static_cast<std::size_t>(n.args[0])]);
      out = f == "ttoc" ? ttoc(t) : table_datetime_digits(t);
    } else if (f == "left") {
      out = text(0).substr(0, std::min(text(0).size(), count_of(num(1))));
    } else if (f == "right") {
      // Capping k at the length keeps the subtraction from wrapping: RIGHT of "abcde" with 2
      // starts at 3 and gives "de".
      std::size_t k = std::min(text(0).size(), count_of(num(1)));
      out = text(0).substr(text(0).size() - k);
    } else if (f == "substr") {
      // Positions count from 1: SUBSTR of "abcde" from 2 for 3 gives "bcd". A start of 0 or past
      // the end gives an empty text.
      std::size_t start = count_of(num(1));
      const std::string& s = text(0);
      if (start >= 1 && start <= s.size())
        out = s.substr(start - 1, n.args.size() > 2 ? count_of(num(2)) : std::string::npos);
    } else if (f == "padl" || f == "padr") {
      std::size_t w = count_of(num(1));
      char fill = n.args.size() > 2 && !text(2).empty() ? text(2)[0] : ' ';
      // Cutting first keeps w - out.size() from going below zero. PADL of "7" to 3 with "0" gives
      // "007", and "12345" to 3 gives "123".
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
