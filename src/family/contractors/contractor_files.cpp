/*
 * Reads two kinds of contractor file into records: one line of tab-separated fields (read_kov) and
 * lines with tags (read_kox). Both pass the bytes through contractor_text first, because the
 * widths applied afterwards count bytes and could split a UTF-8 character. read_kov refuses a file
 * with a wrong field count or a bad number and says why. read_kox takes the tags it finds and
 * reports nothing; kox_type_taken is a separate test of the type.
 */
#include "family/contractors/contractor_files.h"

#include <array>
#include <utility>
#include <vector>

#include "family/core/codepage.h"
#include "family/core/helpers.h"
#include "family/core/number_text.h"
#include "family/text/lines.h"

namespace hlv {

namespace {

// Valid UTF-8 holding at least one sequence beyond ASCII. Windows-1250 Polish text is almost
// never that: a lone "ł" (B3) or "ą" (B9) is no valid sequence.
bool utf8_beyond_ascii(std::string_view s) {
  bool beyond = false;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    // The lead byte tells the length; 0 marks a byte that cannot start a sequence. In UTF-8 "ł" is
    // C5 82, so C5 gives 2, while the Windows-1250 B3 gives 0 and ends the test.
    const std::size_t len = (c & 0xE0) == 0xC0   ? 2
                            : (c & 0xF0) == 0xE0 ? 3
                            : (c & 0xF8) == 0xF0 ? 4
                                                 : 0;
    // C0 and C1 could only begin overlong forms, and lead bytes above F4 lie beyond Unicode. The
    // length test also keeps the loop below inside the text.
    if (len == 0 || c == 0xC0 || c == 0xC1 || c > 0xF4 || i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    beyond = true;
    i += len;
  }
  return beyond;
}

// The search resumes after the inserted text, so a replacement is never replaced again. `what`
// must not be empty: it would match at every position and the loop would not end.
void replace_all(std::string& s, std::string_view what, std::string_view with) {
  for (std::size_t at = 0; (at = s.find(what, at)) != std::string::npos; at += with.size())
    s.replace(at, what.size(), with);
}

std::string cut(std::string_view s, std::size_t width) {
  return std::string(s.substr(0, width));
}

// A number field of the line, field `index` (0-based) of `digits` digits at most; an empty
// one is 0. The reason names the field and what is wrong with it.
result<std::int64_t> read_number(std::string_view text, std::size_t index, const char* name,
                                 std::size_t digits) {
  const std::string_view t = trim(text);
  const std::string field = "pole " + std::to_string(index + 1) + " (" + name + ")";
  // Only digits pass, so a sign, a decimal point or a blank between digits is refused as well.
  if (t.find_first_not_of("0123456789") != std::string_view::npos)
    return fail(field + " nie jest liczbą");
  // Leading zeros count too: 0000123 is seven digits and does not fit a field of six.
  if (t.size() > digits) return fail(field + " ma więcej niż " + std::to_string(digits) + " cyfr");
  return t.empty() ? 0 : val_whole(t);
}

}  // namespace

std::string contractor_text(std::string_view bytes) {
  constexpr std::string_view bom = "\xEF\xBB\xBF";
  // The mark settles the encoding without a look at the rest, and is itself left out of the text.
  if (bytes.starts_with(bom)) return from_utf8(bytes.substr(bom.size()));
  if (utf8_beyond_ascii(bytes)) return from_utf8(bytes);
  return std::string(bytes);
}

result<kov_record> read_kov(std::string_view bytes) {
  const std::string text = contractor_text(bytes);
  line_splitter lines(text, line_rule::any_end);
  const auto first = lines.next();
  if (!first || first->empty()) return fail("plik jest pusty");
  // The fields are views into `text`, which therefore has to stay unchanged until they are copied
  // into the record.
  std::vector<std::string_view> f;
  // The piece after the last tab is stored before the loop ends, so empty fields count: a line
  // ending in a tab has one more, empty, field.
  for (std::size_t from = 0;;) {
    const std::size_t tab = first->find('\t', from);
    f.push_back(
        first->substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from));
    if (tab == std::string_view::npos) break;
    from = tab + 1;
  }
  // The fields below are taken by fixed index, up to 20, with no further test, so the count has to
  // be right first.
  if (f.size() != kov_fields)
    return fail("liczba pól w wierszu " + std::to_string(f.size()) + " zamiast " +
                std::to_string(kov_fields));
  kov_record r;
  const struct {
    std::size_t index;
    const char* name;
    std::size_t digits;
    std::int64_t* target;
  } numbers[] = {
      {0, "kod", 6, &r.kod}, {10, "platnik", 6, &r.platnik}, {11, "termin", 5, &r.termin}};
  // The first bad number ends the reading. The message counts fields from 1, so platnik at index
  // 10 is reported as "pole 11 (platnik)".
  for (const auto& n : numbers) {
    auto number = read_number(f[n.index], n.index, n.name, n.digits);
    if (!number) return number.error();
    *n.target = *number;
  }
  // Unlike the numbers, a text that is too long is cut to its width without an error.
  r.nazwa = cut(f[1], 80);
  r.kraj = cut(f[2], 2);
  r.kod_poczt = cut(f[3], 6);
  r.miasto = cut(f[4], 50);
  r.adres = cut(f[5], 50);
  r.nip = cut(f[6], 15);
  r.nip_ue = cut(f[7], 15);
  r.regon = cut(f[8], 15);
  r.konto = cut(f[9], 40);
  r.status = cut(f[12], 1);
  r.stan_k = cut(f[13], 1);
  r.tel_1 = cut(f[14], 20);
  r.tel_2 = cut(f[15], 20);
  r.faks_1 = cut(f[16], 20);
  r.faks_2 = cut(f[17], 20);
  r.strona = cut(f[18], 50);
  r.e_mail = cut(f[19], 50);
  r.rezerwa = cut(f[20], 10);
  return r;
}

kox_record read_kox(std::string_view bytes) {
  kox_record r;
  const std::string text = contractor_text(bytes);
  // The tags in the order they are looked for in a line.
  const std::array<std::pair<std::string_view, std::string*>, 10> tags = {{
      {"TYP", nullptr},
      {"AKRONIM", nullptr},
      {"NAZWA1", &r.nazwa1},
      {"NAZWA2", &r.nazwa2},
      {"KODP", &r.kodp},
      {"MIASTO", &r.miasto},
      {"ULICA", &r.ulica},
      {"KRAJ", &r.kraj},
      {"NIPE", &r.nip},
      {"REGON", &r.regon},
  }};
  // Takes at most one tag from a piece of text: the first in table order that occurs in it,
  // wherever it stands. When a tag comes again in a later piece, the later value replaces the
  // earlier one.
  auto take = [&](std::string_view line) {
    for (const auto& [name, target] : tags) {
      const std::string open = "<" + std::string(name) + ">";
      const std::size_t at = line.find(open);
      if (at == std::string_view::npos) continue;
      const std::string_view after = line.substr(at + open.size());
      if (name == "TYP") {
        r.typ = std::string(after.substr(0, 2));
      } else if (name == "AKRONIM") {
        // The first character after the tag is skipped and the next five are the number: K00123
        // gives 123. With nothing after that character the code is 0.
        r.kod = after.size() > 1 ? val_whole(after.substr(1, 5)) : 0;
      } else {
        std::string v(after.substr(0, 200));
        const std::string close = "</" + std::string(name) + ">";
        replace_all(v, close, "");
        // Trimming comes after the closing tag is removed, so blanks in front of that tag go as
        // well.
        v = std::string(trim(v));
        if (target == &r.nazwa1 || target == &r.nazwa2 || target == &r.miasto || target == &r.ulica)
          replace_all(v, "&quot;", "\"");
        *target = std::move(v);
      }
      return;
    }
  };
  for_each_line(text, line_rule::any_end, [&](std::string_view line) {
    constexpr std::size_t longest = 250;
    // A long line is searched in pieces, each on its own: 600 characters make pieces of 250, 250
    // and 100.
    do {
      take(line.substr(0, longest));
      line.remove_prefix(std::min(longest, line.size()));
    } while (!line.empty());
  });
  return r;
}

bool kox_type_taken(std::string_view typ) {
  // The length test is needed because find would also match an empty text or a single "1".
  return typ.size() == 2 && std::string_view("16,24").find(typ) != std::string_view::npos;
}

}  // namespace hlv
