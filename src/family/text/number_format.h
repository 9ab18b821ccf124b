// Numbers as the family's documents and exchange files write and read them: a decimal comma,
// as many decimals as the number needs, zero-filled fields.
#pragma once

#include <string>
#include <string_view>

namespace hlv {

// The number in `width` characters with `decimals` decimals (the run time's conversion),
// blanks around it removed, the decimal point made a comma: 12,50. With 0 decimals there is
// no point and the text is the whole number.
std::string kw_krop(double number, int width, int decimals);
std::string val_coma(double number, int width, int decimals);

// The number at the start of the text, read after the first comma became a point and the
// blanks around were dropped: "12,50" is 12.5, "1 234,50" is 1, "abc" is 0.
double vals(std::string_view text);

// A number together with the decimals it is shown with.
struct shown_number {
  double value = 0;
  int decimals = 0;
  std::string text() const;
};

// The number rounded to as many of its first four decimals as are not trailing zeros, but to
// no fewer than `least_decimals`: 2.5 with 2 is 2.50, 1.23456 is 1.2346, 7 with 0 is 7.
shown_number round_spec(double number, int least_decimals);

// Leading blanks made zeros; trailing blanks stay, and a text of blanks only stays as it is.
std::string add_zero(std::string_view text);

}  // namespace hlv
