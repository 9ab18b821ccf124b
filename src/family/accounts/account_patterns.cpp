/*
 * Lays account numbers out in fifteen characters, matches them against patterns, and finds the
 * pattern in a category table that covers an account. Matching and the table search both start
 * from the account cut or blank-filled to that width, so fixed positions can be read even on a
 * short text. The four-pattern test combines results of the single one.
 */
#include "family/accounts/account_patterns.h"

#include "family/core/helpers.h"
#include "family/tables/table_lookup.h"

namespace hlv {

namespace {

constexpr std::size_t account_width = 15;

std::string padded(std::string_view account) {
  std::string s(account.substr(0, account_width));
  s.resize(account_width, ' ');
  return s;
}

// An empty pattern is given: it matches every account, as a pattern of no characters does.
bool given(std::string_view pattern) {
  return rtrim(pattern) != any_account;
}

}  // namespace

// "401" becomes "401-0000-000000"; whatever stood at the two dash positions is overwritten.
std::string fill_knt(std::string_view account) {
  std::string s = padded(account);
  for (std::size_t i = 0; i < account_width; ++i) {
    if (i == 3 || i == 8)
      s[i] = '-';
    else if (s[i] == ' ')
      s[i] = '0';
  }
  return s;
}

bool test_zgod(std::string_view account, std::string_view pattern, bool strict) {
  const std::string acc = padded(account);
  // A pattern read from a table field carries the field's trailing blanks; its level is
  // what it holds.
  const std::string_view pat = rtrim(pattern);
  // The level is read from the account's zeros, and blanks are not zeros: under pattern "401",
  // "401-0000-000000" passes and a bare "401" fails.
  if (strict) {
    const std::string_view levels = std::string_view(acc).substr(4);  // positions 5-15
    if (pat.size() == 3) {
      if (levels != "0000-000000") return false;
    } else if (pat.size() == 8) {
      if (acc.substr(9).find_first_not_of("0-") != std::string::npos) return false;
      if (acc.substr(4, 4) == "0000") return false;
    } else {
      if (levels == "0000-000000" || acc.substr(9) == "000000") return false;
    }
  }
  const std::size_t n = std::min(account_width, pat.size());
  for (std::size_t i = 0; i < n; ++i) {
    if ((i == 3 || i == 8) && pat[i] == '-') continue;
    if (pat[i] == '?') continue;
    if (pat[i] != acc[i]) return false;
  }
  return true;
}

bool test_zgod4(std::string_view account, std::string_view a, std::string_view b,
                std::string_view c, std::string_view d) {
  auto required = [&](std::string_view p) { return !given(p) || test_zgod(account, p); };
  auto excluded = [&](std::string_view p) { return !given(p) || !test_zgod(account, p); };
  // A pattern not given counts as met, so with only one given the "and" leaves the decision to
  // that one.
  const bool wanted =
      given(a) && given(b) ? required(a) || required(b) : required(a) && required(b);
  return wanted && excluded(c) && excluded(d);
}

std::string test_kat(runtime& rt, std::string_view account, std::string_view category) {
  table_lookup kats(rt, "kats");
  if (!kats.open()) return " ";
  const int order = kats.get()->order();
  std::string pattern = padded(account);
  const std::string cat(category);
  if (kats.find(order, cat + pattern)) return pattern;
  for (std::size_t i = account_width; i-- > 0;) {
    if (i == 3 || i == 8) continue;
    pattern[i] = '?';
    if (kats.find(order, cat + pattern)) return pattern;
  }
  return " ";
}

std::string get_kat(runtime& rt, std::string_view category, std::string_view account,
                    std::string_view) {
  return test_kat(rt, account, category);
}

}  // namespace hlv
