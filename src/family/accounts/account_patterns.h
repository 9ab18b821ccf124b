// Account numbers of the chart of accounts and account patterns.
//
// An account is 15 characters, NNN-NNNN-NNNNNN: the synthetic account (1-3), the first
// analytic level (5-8) and the second (10-15). A pattern has the same layout, or only its
// first 3 or 8 characters; "?" matches any character, and "??\?-???\?-??????" matches every
// account and counts as no pattern at all.
#pragma once

#include <string>
#include <string_view>

#include "family/core/runtime.h"

namespace hlv {

inline constexpr std::string_view any_account = "??\?-???\?-??????";

// The account in the chart layout: "-" at positions 4 and 9, every other blank "0" (a short
// text is taken as filled with blanks to 15).
std::string fill_knt(std::string_view account);

// Whether the account matches the pattern. Strict also asks the account to be of the
// pattern's level: a 3-character pattern takes only synthetic accounts, an 8-character one
// only first-level analytic accounts, a full one only second-level accounts.
bool test_zgod(std::string_view account, std::string_view pattern, bool strict = false);

// Required patterns a and b (either suffices when both are given), excluded patterns c and
// d; only "??\?-???\?-??????" is not given. An empty pattern is given and matches every
// account: as a or b it lets every account through, as c or d none.
bool test_zgod4(std::string_view account, std::string_view a, std::string_view b,
                std::string_view c, std::string_view d);

// The most specific pattern of the category table `kats` (alias; its current order keyed by
// the category number followed by a pattern) that covers the account: the account itself,
// else the account with "?" in place of its characters from the last one back, the dashes
// kept. One blank when no pattern covers it. `category` is the category number as its key
// writes it. The table selected before is selected again and kats stays on its record.
std::string test_kat(runtime& rt, std::string_view account, std::string_view category);
std::string get_kat(runtime& rt, std::string_view category, std::string_view account,
                    std::string_view unused = {});

}  // namespace hlv
