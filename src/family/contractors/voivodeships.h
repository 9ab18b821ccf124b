// The voivodeship of a Polish postal code. The table `ko_po` holds 157 rows "NN-NNN:name",
// grouped by voivodeship; "*" in a pattern stands for any digit, and no two patterns cover
// the same code.
#pragma once

#include <string>
#include <string_view>

#include "family/core/runtime.h"

namespace hlv {

inline constexpr std::size_t voivodeship_rows = 157;

// Fills the global `ko_po` (157 rows of one column) with the table.
void fill_kod(runtime& rt);

// The voivodeship of a postal code "NN-NNN" in plain letters ("malopolskie"), or an empty
// text for an empty code, one with a blank, one without "-" as its third character or one
// no pattern covers. The first six characters are matched, "*" taking any character or
// none: "31-12" is "malopolskie" (31-***), "38-24" none (38-241 to 38-247 want a sixth
// digit). Fills `ko_po` first.
std::string ask_kod(runtime& rt, std::string_view code);

}  // namespace hlv
