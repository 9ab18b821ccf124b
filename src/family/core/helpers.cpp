/*
 * Formats numbers to fixed widths and pictures, and trims blanks. The trimming functions return
 * views into their argument, so the caller's text must outlive the result; the others return new
 * strings.
 */
#include "family/core/helpers.h"

#include <cmath>

#include "family/core/number_text.h"

namespace hlv {

std::string strzero(double number, int width, int decimals) {
  std::string s = str(number, width, decimals);
  for (char& c : s) {
    // Stops at the first character that is not a blank, so only the padding in front turns into
    // zeros.
    if (c != ' ') break;
    c = '0';
  }
  return s;
}

std::string_view ltrim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

std::string_view rtrim(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::string_view trim(std::string_view s) {
  return rtrim(ltrim(s));
}

std::string fun_pth(std::string_view path) {
  std::string p(trim(path));
  // Adding "/" to an empty folder would point at the root of the file system.
  if (p.empty()) return p;
  if (p.back() != '\\' && p.back() != '/') p += '/';
  return p;
}

std::string transform(double number, std::string_view picture) {
  // No picture holds a number that has no digits.
  if (!std::isfinite(number)) return std::string(picture.size(), '*');
  auto point = picture.find('.');
  std::string_view whole_pic = picture.substr(0, point);
  int decimals = 0;
  if (point != std::string_view::npos)
    for (char c : picture.substr(point + 1))
      if (c == '9') ++decimals;
  int whole_slots = 0;
  for (char c : whole_pic)
    if (c == '9') ++whole_slots;

  std::string text = fixed_text(number, decimals);
  bool negative = !text.empty() && text.front() == '-';
  if (negative) text.erase(0, 1);
  auto tp = text.find('.');
  std::string whole = text.substr(0, tp);
  std::string frac = tp == std::string::npos ? std::string() : text.substr(tp + 1);
  // A lone zero before the point is shown only when there is room and nothing else.
  if (whole == "0" && whole_slots == 0) whole.clear();
  // The minus sign takes up a digit position: -12 does not fit "99" and gives "**".
  std::string digits = negative ? "-" + whole : whole;
  if (static_cast<int>(digits.size()) > whole_slots) return std::string(picture.size(), '*');

  // Fill the whole part from the right; separators between blank positions become blanks.
  std::string out(whole_pic.size(), ' ');
  int di = static_cast<int>(digits.size()) - 1;
  // 1234.5 through "9,999.99" gives "1,234.50". With 12 the digits run out before the comma, which
  // becomes a blank. For -123 in "9,999" only the minus is left at the comma, giving "- 123".
  for (int i = static_cast<int>(whole_pic.size()) - 1; i >= 0; --i) {
    char pc = whole_pic[static_cast<std::size_t>(i)];
    if (pc == '9') {
      out[static_cast<std::size_t>(i)] = di >= 0 ? digits[static_cast<std::size_t>(di--)] : ' ';
    } else if (pc == ',') {
      out[static_cast<std::size_t>(i)] =
          di >= 0 && digits[static_cast<std::size_t>(di)] != '-' ? ',' : ' ';
    } else {
      out[static_cast<std::size_t>(i)] = pc;
    }
  }
  if (point != std::string_view::npos) {
    out += '.';
    std::size_t fi = 0;
    // `frac` has one digit for each "9" counted after the point, so `fi` stays within it.
    for (char pc : picture.substr(point + 1)) out += pc == '9' ? frac[fi++] : pc;
  }
  return out;
}

std::string transzero(double number, std::string_view picture) {
  // Tests the value before rounding: 0.001 through "9.99" is shown as "0.00", not as blanks.
  if (number == 0.0) return std::string(picture.size(), ' ');
  return transform(number, picture);
}

}  // namespace hlv
