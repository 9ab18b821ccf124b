#include "family/text/text_clean.h"

#include <algorithm>

#include "family/codes/check_digits.h"
#include "family/core/helpers.h"
#include "family/text/letter_case.h"
#include "family/text/lines.h"

namespace hlv {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
bool is_ascii_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_alnum(char c) {
  return is_digit(c) || is_ascii_letter(c);
}

bool contains(std::string_view set, char c) {
  return set.find(c) != std::string_view::npos;
}

std::string keep_if(std::string_view text, bool (*keep)(char)) {
  std::string out;
  for (char c : text)
    if (keep(c)) out += c;
  return out;
}

}  // namespace

std::string only_asc(std::string_view text, std::string_view extra) {
  if (extra == "N") extra = {};
  std::string out(text);
  for (char& c : out)
    if (!is_alnum(c) && !contains(",.-()", c) && !contains(extra, c)) c = '_';
  return out;
}

std::string check_letters(std::string_view text) {
  static constexpr std::string_view label_safe = " =_/\\|[]{}()!@#$%&^*-+,.'`";
  std::string out;
  for (char c : text)
    if (is_alnum(c) || contains(label_safe, c)) out += c;
  out.erase(rtrim(out).size());
  out.append(std::min<std::size_t>(text.size() - out.size(), 100), ' ');
  return out;
}

std::string only_dig(std::string_view text) {
  return keep_if(text, is_digit);
}

std::string to_tel(std::string_view text) {
  std::string digits = only_dig(trim(text));
  return digits.size() == 9 ? "48" + digits : digits;
}

std::string cnv_kom(std::string_view text) {
  return trans_9(trans_9(text));
}

std::string cnv_nip(std::string_view text) {
  std::string out = keep_if(text, is_alnum);
  out.resize(13, ' ');
  return out;
}

std::string del_space(std::string_view text) {
  return del_znak(text, ' ');
}

std::string del_znak(std::string_view text, char c) {
  std::string out;
  for (char x : text)
    if (x != c) out += x;
  return out;
}

std::string fill_space(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), ' ', '_');
  return out;
}

std::string rep_znak(std::string_view text, std::string_view searched,
                     std::string_view replacement) {
  if (searched.empty()) return std::string(text);
  const std::size_t n = searched.size();
  std::string out;
  out.reserve(text.size());
  if (n == 1) {
    // One character: either way every one of the text as given is replaced, once.
    std::size_t from = 0;
    for (auto at = text.find(searched[0]); at != std::string_view::npos;
         from = at + 1, at = text.find(searched[0], from)) {
      out.append(text.substr(from, at - from));
      out.append(replacement);
    }
    out.append(text.substr(from));
    return out;
  }
  if (contains(replacement, searched.front())) {
    // Looking again would never end: every occurrence of the text as given, overlapping ones
    // too, is replaced once, and what was inserted is not searched.
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text.compare(i, n, searched) == 0)
        out += replacement;
      else
        out += text[i];
    }
    return out;
  }
  // `out` never holds an occurrence, so the one that ends at the character just added is the
  // first of the whole text. Its replacement, and the rest of it, are read again from a
  // stack, since they may form an occurrence with what stands before. Every replacement
  // takes away one searched first character for good, so this ends, in linear time.
  std::string again;  // read before the rest of `text`, from its back
  std::size_t next = 0;
  while (!again.empty() || next < text.size()) {
    if (again.empty()) {
      out += text[next++];
    } else {
      out += again.back();
      again.pop_back();
    }
    if (out.size() < n || out.compare(out.size() - n, n, searched) != 0) continue;
    out.resize(out.size() - n);
    again.append(searched.rbegin(), searched.rend() - 1);
    again.append(replacement.rbegin(), replacement.rend());
  }
  return out;
}

std::string del_ch13(std::string_view text) {
  std::string out;
  std::size_t kept = 0;  // length of `out` up to its last line that is not blank
  for_each_line(text, line_rule::any_end, [&](std::string_view line) {
    out.append(line);
    out += '\r';
    if (line.find_first_not_of(" \t") != std::string_view::npos) kept = out.size();
  });
  out.resize(kept);
  return out;
}

std::string cnv_kres(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '|', '\r');
  return out;
}

std::string no_krop(std::string_view text) {
  std::string out(text);
  while (out.size() > 1 && (out.back() == '.' || out.back() == ' ')) out.pop_back();
  return out;
}

std::string up_pl(std::string_view text) {
  return upper_1250(text);
}

bool comp_str(std::string_view text, std::string_view pattern, int n) {
  for (std::size_t i = 0; i < static_cast<std::size_t>(std::max(n, 0)); ++i) {
    if (i >= text.size()) return true;  // the text has ended: the rest matches anything
    if (i >= pattern.size()) return false;
    if (pattern[i] != '?' && pattern[i] != text[i]) return false;
  }
  return true;
}

bool por_kod(std::string_view code, std::string_view pattern, int n) {
  return comp_str(code, pattern, n);
}

bool test_dos(std::string_view name) {
  std::string_view core = trim(name);
  return !core.empty() && std::all_of(core.begin(), core.end(), is_alnum);
}

std::string ind_end(std::string_view path) {
  std::string_view core = trim(path);
  auto sep = core.find_last_of("\\/");
  return std::string(sep == std::string_view::npos ? core : core.substr(sep + 1));
}

std::string fk_dop(std::string_view suffix) {
  if (trim(suffix).empty()) return {};
  return "/" + std::string(suffix);
}

}  // namespace hlv
