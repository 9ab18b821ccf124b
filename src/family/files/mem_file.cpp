/*
 * Keeps named values in a text file and reads them back. After a header line each variable has a
 * line with its name and a typed value; an array's line gives its size, and its cells follow one
 * to a line, each after a space. Saving runs from save_mem through save_mem_values and format_mem
 * to write_file_atomic, and loading from restore_mem through read_mem to parse_mem. put_scalar and
 * get_scalar must agree on every type's letter and form. A damaged file yields no variables rather
 * than some of them.
 */
#include "family/files/mem_file.h"

#include <charconv>
#include <cstdio>

#include "family/core/file_names.h"
#include "family/core/helpers.h"
#include "family/files/files.h"
#include "family/text/lines.h"

namespace hlv {

namespace {

// parse_mem compares the whole first line with this, so changing it makes the files already saved
// unreadable.
constexpr std::string_view header = "HLV-MEM 1";
// Settings files are a few kilobytes; one past these bounds is damaged, and is not read into
// memory whole.
constexpr std::size_t max_file_bytes = std::size_t(16) << 20;
// The array is allocated before its cells are read, so without this bound one short damaged line
// could ask for a huge amount of memory.
constexpr unsigned long max_array_cells = 1'000'000;

// Line breaks are escaped because the format is read line by line. Bytes above 0x7f go out as they
// are.
void put_text(std::string& out, std::string_view s) {
  out += '"';
  for (char ch : s) {
    auto c = static_cast<unsigned char>(ch);
    switch (ch) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char buf[8];
          // Two digits are written even for small values, byte 1 as \x01, because get_text reads
          // exactly two.
          std::snprintf(buf, sizeof buf, "\\x%02X", c);
          out += buf;
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

void put_scalar(std::string& out, const scalar& v) {
  std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          out += "U";
        } else if constexpr (std::is_same_v<T, std::string>) {
          out += "C ";
          put_text(out, x);
        } else if constexpr (std::is_same_v<T, double>) {
          char buf[64];
          // Gives the shortest text that from_chars reads back as the same double, whatever the
          // locale.
          auto r = std::to_chars(buf, buf + sizeof buf, x);
          out += "N ";
          out.append(buf, r.ptr);
        } else if constexpr (std::is_same_v<T, bool>) {
          out += x ? "L T" : "L F";
        } else if constexpr (std::is_same_v<T, date>) {
          // An empty date is "-" and not the blanks of dtoc, so that get_scalar can tell it from a
          // damaged date.
          out += x.empty() ? "D -" : "D " + dtoc(x);
        } else {
          out += x.empty() ? "T -" : "T " + ttoc(x);
        }
      },
      v);
}

// Undoes put_text. On false `out` may hold the part read so far, so callers must not use it.
bool get_text(std::string_view s, std::string& out) {
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') return false;
  s = s.substr(1, s.size() - 2);
  out.clear();
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    // put_text escapes inner quotes, so a bare one means a damaged line.
    if (c == '"') return false;
    if (c != '\\') {
      out += c;
      continue;
    }
    // A backslash at the end has nothing to escape: the closing quote was already cut off.
    if (++i >= s.size()) return false;
    switch (s[i]) {
      case '\\':
        out += '\\';
        break;
      case '"':
        out += '"';
        break;
      case 'r':
        out += '\r';
        break;
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'x': {
        if (i + 2 >= s.size()) return false;
        unsigned v = 0;
        auto r = std::from_chars(s.data() + i + 1, s.data() + i + 3, v, 16);
        // from_chars stops at the first character that is no hex digit, so for "\x4G" it succeeds
        // after one digit and only the end pointer shows the error.
        if (r.ec != std::errc{} || r.ptr != s.data() + i + 3) return false;
        out += static_cast<char>(v);
        // Moves to the second digit; the loop's own step then passes it.
        i += 2;
        break;
      }
      default:
        return false;
    }
  }
  return true;
}

// "C ...", "N 12", "U": one typed value.
bool get_scalar(std::string_view s, scalar& out) {
  if (s == "U") {
    out = std::monostate{};
    return true;
  }
  if (s.size() < 3 || s[1] != ' ') return false;
  std::string_view body = s.substr(2);
  switch (s[0]) {
    case 'C': {
      std::string t;
      if (!get_text(body, t)) return false;
      out = std::move(t);
      return true;
    }
    case 'N': {
      double d = 0;
      auto r = std::from_chars(body.data(), body.data() + body.size(), d);
      // The whole body must be a number: "12a" stops early and is refused.
      if (r.ec != std::errc{} || r.ptr != body.data() + body.size()) return false;
      out = d;
      return true;
    }
    case 'L':
      if (body != "T" && body != "F") return false;
      out = body == "T";
      return true;
    case 'D': {
      if (body == "-") {
        out = date{};
        return true;
      }
      date d = ctod(body);
      // The empty date was dealt with above, so an empty result here means unreadable text.
      if (d.empty()) return false;
      out = d;
      return true;
    }
    case 'T': {
      if (body == "-") {
        out = datetime{};
        return true;
      }
      datetime t = ctot(body);
      // ctot takes a date without a time as midnight; the width check keeps a value cut short from
      // being read that way.
      if (t.empty() || body.size() != datetime_text_width) return false;
      out = t;
      return true;
    }
    default:
      return false;
  }
}

// Names hold no space, since the first space ends the name. A cell line outside an array begins
// with a space, so its name is empty and it is refused here.
bool valid_name(std::string_view n) {
  if (n.empty()) return false;
  for (char c : n)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  return true;
}

}  // namespace

// Names are written unchecked, so callers must pass ones that valid_name accepts, or parse_mem
// will refuse the file.
std::string format_mem(const std::vector<named_value>& vars) {
  std::string out(header);
  out += '\n';
  for (const auto& [name, v] : vars) {
    out += name;
    out += ' ';
    // A 2 x 1 array `tb` gives "tb A 2 1" and then two cell lines, which parse_mem takes row by
    // row.
    if (auto arr = std::get_if<array>(&v)) {
      out += "A " + std::to_string(arr->rows()) + " " + std::to_string(arr->cols()) + "\n";
      for (const auto& cell : arr->cells()) {
        out += ' ';
        put_scalar(out, cell);
        out += '\n';
      }
      continue;
    }
    // Arrays have left the loop body above; their branch is here only because the visitor must
    // compile for every type of `value`.
    scalar s = std::visit(
        [](const auto& x) -> scalar {
          if constexpr (std::is_same_v<std::decay_t<decltype(x)>, array>)
            return {};
          else
            return x;
        },
        v);
    put_scalar(out, s);
    out += '\n';
  }
  return out;
}

result<> parse_mem(std::string_view text, std::vector<named_value>& out) {
  out.clear();
  std::vector<std::string_view> lines = split_lines(text, line_rule::lf_cr_dropped);
  // Hides hlv::fail within this function: it also empties `out`, and it turns the index from zero
  // into a line number from one.
  auto fail = [&](std::size_t n, const char* why) {
    out.clear();
    return hlv::fail("wiersz " + std::to_string(n + 1) + ": " + why);
  };
  if (lines.empty() || lines[0] != header) return fail(0, "to nie jest plik ustawień");
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    if (line.empty()) continue;
    auto sp = line.find(' ');
    std::string_view name = line.substr(0, sp);
    if (!valid_name(name)) return fail(i, "zła nazwa zmiennej");
    std::string_view rest = sp == std::string_view::npos ? std::string_view{} : line.substr(sp + 1);
    if (rest.starts_with("A ")) {
      unsigned long rows = 0, cols = 0;
      std::string_view dims = rest.substr(2);
      auto sp2 = dims.find(' ');
      if (sp2 == std::string_view::npos) return fail(i, "zły rozmiar tablicy");
      const char* end = dims.data() + dims.size();
      auto r1 = std::from_chars(dims.data(), dims.data() + sp2, rows);
      auto r2 = std::from_chars(dims.data() + sp2 + 1, end, cols);
      // Each size is checked before the product, which then stays within 10^12 and fits 64 bits.
      // Both sizes may be zero, but not just one.
      if (r1.ec != std::errc{} || r1.ptr != dims.data() + sp2 || r2.ec != std::errc{} ||
          r2.ptr != end || rows > max_array_cells || cols > max_array_cells ||
          rows * cols > max_array_cells || (rows == 0) != (cols == 0))
        return fail(i, "zły rozmiar tablicy");
      array arr(rows, cols);
      for (std::size_t k = 0; k < rows * cols; ++k) {
        // Advances the outer loop's index, so that loop goes on after the last cell. Blank lines,
        // skipped between variables, are an error here.
        ++i;
        if (i >= lines.size() || lines[i].empty() || lines[i][0] != ' ')
          return fail(i, "brak elementu tablicy");
        scalar cell;
        if (!get_scalar(lines[i].substr(1), cell)) return fail(i, "zła wartość");
        // Turns the running index into 1-based places: with 3 columns, k = 4 goes to row 2, column
        // 2.
        arr.at(k / cols + 1, k % cols + 1) = std::move(cell);
      }
      out.emplace_back(std::string(name), std::move(arr));
      continue;
    }
    scalar s;
    if (!get_scalar(rest, s)) return fail(i, "zła wartość");
    // Moves the scalar's content into the same type within the wider `value`.
    out.emplace_back(std::string(name),
                     std::visit([](auto&& x) -> value { return std::move(x); }, std::move(s)));
  }
  return ok();
}

// Only a name without an extension gets one: "abc" becomes "abc.MEM", while "abc.txt" stays.
std::filesystem::path mem_path(const runtime& rt, std::string_view file) {
  std::filesystem::path p = rt.resolve(trim(file));
  if (!p.has_extension()) p += ".MEM";
  return p;
}

bool mem_exists(const runtime& rt, std::string_view file) {
  return find_existing(mem_path(rt, file)).has_value();
}

mem_load read_mem(runtime& rt, std::string_view file, std::vector<named_value>& vars) {
  vars.clear();
  auto found = find_existing(mem_path(rt, file));
  if (!found) return mem_load::missing;
  auto text = read_file(*found, max_file_bytes);
  // Read and parse failures join in one result, so both give the same message and leave `vars`
  // empty.
  result<> parsed = text ? parse_mem(*text, vars) : text.error();
  if (!parsed) {
    tell_failure(rt.ui(),
                 "Nie mogę odczytać pliku ustawień " + fs_name(found->filename()) + ":\n" +
                     parsed.error().message + "\nObowiązują ustawienia domyślne.",
                 icon::exclamation, 0);
    return mem_load::failed;
  }
  return mem_load::loaded;
}

mem_load restore_mem(runtime& rt, std::string_view file) {
  std::vector<named_value> vars;
  mem_load r = read_mem(rt, file, vars);
  // Nothing is set after a missing or damaged file, and variables the file does not name keep
  // their values.
  for (auto& [name, v] : vars) rt.vars().set(name, std::move(v));
  return r;
}

bool save_mem_values(runtime& rt, std::string_view file, const std::vector<named_value>& vars) {
  std::filesystem::path target = mem_path(rt, file);
  // Replace the file the family already has, whatever the letter case of its name.
  if (auto found = find_existing(target)) target = *found;
  if (auto written = write_file_atomic(target, format_mem(vars)); !written) {
    tell_failure(rt.ui(),
                 "Nie mogę zapisać pliku ustawień " + fs_name(target.filename()) + ":\n" +
                     written.error().message + "\nPoprzednia zawartość pliku pozostała bez zmian.",
                 icon::exclamation, 0);
    return false;
  }
  return true;
}

// Values are copied before anything is written. With no matching variable the file is still
// replaced, by one with just the header.
bool save_mem(runtime& rt, std::string_view file, std::string_view prefix) {
  std::vector<named_value> vars;
  for (const auto& name : rt.vars().names_with_prefix(prefix))
    vars.emplace_back(name, rt.vars().get(name));
  return save_mem_values(rt, file, vars);
}

}  // namespace hlv
