// The accounting export package: the documents of a postings table with their postings,
// contractors and VAT records as a tagged text for the bookkeeping program.
//
// Every line is "<#" NAME "=" value or a block mark "<#" NAME "-START" / "-STOP", indented by
// 0, 3, 6, 9 or 12 blanks by its depth, and ends in CR LF; the file is Windows-1250. Dates are
// yyyy-mm-dd ("0000-00-00" when empty), amounts and quantities have two decimals, the VAT rate
// is two characters right-aligned. Symbol, document number, account, side, currency and
// payment form go out exactly as stored, trailing blanks included (the bookkeeping program
// matches them by their full width); every other text without the blanks around it.
#pragma once

#include <string_view>

#include "family/core/runtime.h"

namespace hlv {

// Writes the package of the postings table `postings` (alias; every record, in its current
// order from the top, the postings of one document following each other) with the VAT
// records of table `vat_table` (alias; may be closed), to `path` with its extension replaced
// by ".cHDX", replacing an existing file whole. With `omit`, lines whose fields are empty
// (or a quantity of 0) are left out and the indicator line is written where it has a value;
// without it every line but the indicator's is written. The VAT table is left filtered to the
// last document's number, as the callers that list its records afterwards expect. False
// (and no file) when the postings table is not open or the file cannot be written; the user
// is told of the latter. The table selected before is selected again.
bool gen_cHDX(runtime& rt, std::string_view postings, std::string_view path, bool omit,
              std::string_view vat_table);

}  // namespace hlv
