/*
 * A fixed list of postal code patterns is copied into the global `ko_po`, and a code is looked up
 * by walking that table until a pattern covers it. The lookup refills the global on each accepted
 * code and then reads the rows back from it, so a change made to `ko_po` elsewhere does not affect
 * the answer. Both halves rely on one row layout: six pattern characters, a colon, then the name
 * from index 7.
 */
#include "family/contractors/voivodeships.h"

#include <array>

#include "family/text/code_sets.h"

namespace hlv {

namespace {

// The table as ko_po holds it, pattern and name in one text.
const std::array<const char*, voivodeship_rows> rows = {
    // dolnośląskie
    "5*-***:dolnośląskie",
    "67-2**:dolnośląskie",
    // kujawsko-pomorskie
    "85-***:kujawsko-pomorskie",
    "86-***:kujawsko-pomorskie",
    "87-***:kujawsko-pomorskie",
    "88-***:kujawsko-pomorskie",
    "89-1**:kujawsko-pomorskie",
    "89-2**:kujawsko-pomorskie",
    "89-4**:kujawsko-pomorskie",
    "89-5**:kujawsko-pomorskie",
    // lubelskie
    "08-5**:lubelskie",
    "20-***:lubelskie",
    "21-***:lubelskie",
    "22-***:lubelskie",
    "23-***:lubelskie",
    "24-***:lubelskie",
    // lubuskie
    "65-***:lubuskie",
    "66-***:lubuskie",
    "67-1**:lubuskie",
    "67-3**:lubuskie",
    "67-4**:lubuskie",
    "68-***:lubuskie",
    "69-***:lubuskie",
    // łódzkie
    "26-3**:łódzkie",
    "90-***:łódzkie",
    "91-***:łódzkie",
    "92-***:łódzkie",
    "93-***:łódzkie",
    "94-***:łódzkie",
    "95-***:łódzkie",
    "96-1**:łódzkie",
    "96-2**:łódzkie",
    "97-***:łódzkie",
    "98-***:łódzkie",
    "99-***:łódzkie",
    // mazowieckie
    "00-***:mazowieckie",
    "01-***:mazowieckie",
    "02-***:mazowieckie",
    "03-***:mazowieckie",
    "04-***:mazowieckie",
    "05-***:mazowieckie",
    "06-***:mazowieckie",
    "07-***:mazowieckie",
    "08-1**:mazowieckie",
    "08-2**:mazowieckie",
    "08-3**:mazowieckie",
    "08-4**:mazowieckie",
    "09-***:mazowieckie",
    "26-4**:mazowieckie",
    "26-5**:mazowieckie",
    "26-6**:mazowieckie",
    "26-7**:mazowieckie",
    "26-8**:mazowieckie",
    "26-9**:mazowieckie",
    "27-1**:mazowieckie",
    "27-3**:mazowieckie",
    "96-3**:mazowieckie",
    "96-5**:mazowieckie",
    // małopolskie
    "30-***:małopolskie",
    "31-***:małopolskie",
    "32-***:małopolskie",
    "33-***:małopolskie",
    "34-1**:małopolskie",
    "34-2**:małopolskie",
    "34-4**:małopolskie",
    "34-5**:małopolskie",
    "34-6**:małopolskie",
    "34-7**:małopolskie",
    "38-245:małopolskie",
    "38-246:małopolskie",
    "38-247:małopolskie",
    "38-3**:małopolskie",
    // opolskie
    "45-***:opolskie",
    "46-***:opolskie",
    "47-1**:opolskie",
    "47-2**:opolskie",
    "47-3**:opolskie",
    "48-***:opolskie",
    "49-***:opolskie",
    // podkarpackie
    "35-***:podkarpackie",
    "36-***:podkarpackie",
    "37-***:podkarpackie",
    "38-1**:podkarpackie",
    "38-20*:podkarpackie",
    "38-21*:podkarpackie",
    "38-22*:podkarpackie",
    "38-23*:podkarpackie",
    "38-241:podkarpackie",
    "38-242:podkarpackie",
    "38-243:podkarpackie",
    "38-244:podkarpackie",
    "38-4**:podkarpackie",
    "38-5**:podkarpackie",
    "38-6**:podkarpackie",
    "38-7**:podkarpackie",
    "39-***:podkarpackie",
    // podlaskie
    "15-***:podlaskie",
    "16-***:podlaskie",
    "17-***:podlaskie",
    "18-***:podlaskie",
    "19-1**:podlaskie",
    "19-2**:podlaskie",
    // pomorskie
    "76-2**:pomorskie",
    "77-1**:pomorskie",
    "77-2**:pomorskie",
    "77-3**:pomorskie",
    "80-***:pomorskie",
    "81-***:pomorskie",
    "82-1**:pomorskie",
    "82-2**:pomorskie",
    "82-4**:pomorskie",
    "82-5**:pomorskie",
    "83-***:pomorskie",
    "84-***:pomorskie",
    "89-6**:pomorskie",
    // śląskie
    "34-3**:śląskie",
    "40-***:śląskie",
    "41-***:śląskie",
    "42-***:śląskie",
    "43-***:śląskie",
    "44-***:śląskie",
    "47-4**:śląskie",
    // świętokrzyskie
    "25-***:świętokrzyskie",
    "26-0**:świętokrzyskie",
    "26-1**:świętokrzyskie",
    "26-2**:świętokrzyskie",
    "27-2**:świętokrzyskie",
    "27-4**:świętokrzyskie",
    "27-5**:świętokrzyskie",
    "27-6**:świętokrzyskie",
    "28-***:świętokrzyskie",
    "29-***:świętokrzyskie",
    // warmińsko-mazurskie
    "10-***:warmińsko-mazurskie",
    "11-***:warmińsko-mazurskie",
    "12-***:warmińsko-mazurskie",
    "13-***:warmińsko-mazurskie",
    "14-***:warmińsko-mazurskie",
    "19-3**:warmińsko-mazurskie",
    "19-4**:warmińsko-mazurskie",
    "19-5**:warmińsko-mazurskie",
    "82-3**:warmińsko-mazurskie",
    // wielkopolskie
    "60-***:wielkopolskie",
    "61-***:wielkopolskie",
    "62-***:wielkopolskie",
    "63-***:wielkopolskie",
    "64-***:wielkopolskie",
    "77-4**:wielkopolskie",
    "89-3**:wielkopolskie",
    // zachodniopomorskie
    "70-***:zachodniopomorskie",
    "71-***:zachodniopomorskie",
    "72-***:zachodniopomorskie",
    "73-***:zachodniopomorskie",
    "74-***:zachodniopomorskie",
    "75-***:zachodniopomorskie",
    "76-0**:zachodniopomorskie",
    "76-1**:zachodniopomorskie",
    "78-***:zachodniopomorskie",
};

// "*" takes whatever stands in its place, a missing character too; a digit of the pattern
// asks for that digit.
bool covers(std::string_view pattern, std::string_view code) {
  // The pattern must have at least six characters, which the caller checks. The length test comes
  // before `code[i]`, so a short code is not read past its end. For "67-2" the row "5*-***" fails
  // at the first character, while "67-2**" agrees on four and its two stars accept the missing
  // ones. Characters of the code after the sixth are not looked at. The "-" is compared like a
  // digit.
  for (std::size_t i = 0; i < 6; ++i)
    if (pattern[i] != '*' && (i >= code.size() || pattern[i] != code[i])) return false;
  return true;
}

}  // namespace

void fill_kod(runtime& rt) {
  // Rows of the runtime's array count from 1, those of `rows` from 0. The list must have exactly
  // `voivodeship_rows` entries: one too many does not compile, and one too few leaves a null
  // pointer, from which no `std::string` can be made.
  array table(voivodeship_rows, 1);
  for (std::size_t i = 0; i < voivodeship_rows; ++i) table.at(i + 1) = std::string(rows[i]);
  rt.vars().set("ko_po", std::move(table));
}

// Codes are matched as given, without trimming: "31-12 " with its trailing blank gives an empty
// text, so a caller with a padded field must trim it first.
std::string ask_kod(runtime& rt, std::string_view code) {
  // The length is tested first because `code[2]` is read last. A code refused here leaves `ko_po`
  // as it was. Three characters can be enough: "31-" meets "31-***", whereas "38-" finds nothing,
  // since the rows for 38 ask for at least one more digit.
  if (code.size() < 3 || code.find(' ') != std::string_view::npos || code[2] != '-') return {};
  fill_kod(rt);
  // `std::get` throws when the variable holds another type; the fill just before ensures it is an
  // array.
  const array& table = std::get<array>(rt.vars().get("ko_po"));
  for (std::size_t r = 1; r <= table.rows(); ++r) {
    const std::string row = as_text(table.at(r));
    // More than 7 characters means a whole pattern, the colon and some name, which keeps both the
    // indexing in `covers` and `substr(7)` in range. "38-245" passes by "38-3**" and the rows for
    // 38-20 to 38-23, which differ in a digit, and stops at its own row. As the patterns do not
    // overlap, the order of the rows does not change the result; a new overlapping row would make
    // it matter.
    if (row.size() > 7 && covers(row, code)) return cnv_pl(row.substr(7), "W", "N");
  }
  // Reached for a well-formed code in a gap of the table, such as "67-500": the rows for 67 cover
  // only 67-1 to 67-4.
  return {};
}

}  // namespace hlv
