/*
 * Turns a code into a text of modules, and such a text into a JPEG. The two generators complete
 * the code with its check digit where it is missing, put it into glob_bar and join start guard,
 * left half, middle guard, right half and end guard. draw_ean works from the text alone and
 * chooses the layout by its length, so it does not depend on glob_bar. Input it cannot handle and
 * a failed encoding both come back as an empty text.
 */
#include "family/codes/barcode.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "family/codes/check_digits.h"

namespace hlv {
namespace {

// The published EAN symbol characters: set A (left-hand, odd parity), set B (left-hand, even
// parity) and set C (right-hand), by digit.
constexpr const char* set_a[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                   "0110001", "0101111", "0111011", "0110111", "0001011"};
constexpr const char* set_b[10] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                                   "0111001", "0000101", "0010001", "0001001", "0010111"};
// Each set C row is the set A row with its modules inverted, and each set B row is the set C row
// read backwards, so the three tables must stay in step: digit 0 is 0001101, 1110010 and 0100111.
constexpr const char* set_c[10] = {"1110010", "1100110", "1101100", "1000010", "1011100",
                                   "1001110", "1010000", "1000100", "1001000", "1110100"};

// Which of digits 2 to 7 of an EAN-13 code take set B, by the first digit.
constexpr const char* parity[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                    "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};

// Any other character becomes 0, which keeps the result a valid index into the ten-row tables.
int digit(char c) {
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

std::string full_code(std::string_view code, std::size_t data_length) {
  std::string full(code);
  if (full.size() == data_length) full += k_sum(code);
  return full;
}

}  // namespace

std::string gen_ean8(runtime& rt, std::string_view code) {
  if (code.size() != 7 && code.size() != 8) return {};
  std::string full = full_code(code, 7);
  rt.vars().set("glob_bar", full);
  std::string bars = "101";
  for (int i = 0; i < 4; ++i) bars += set_a[digit(full[i])];
  bars += "01010";
  for (int i = 4; i < 8; ++i) bars += set_c[digit(full[i])];
  return bars + "101";
}

std::string gen_ean13(runtime& rt, std::string_view code) {
  if (code.size() != 12 && code.size() != 13) return {};
  std::string full = full_code(code, 12);
  rt.vars().set("glob_bar", full);
  const char* sets = parity[digit(full[0])];
  std::string bars = "101";
  // A code starting with 9 has the parity row ABBABA, so digits 3, 4 and 6 take set B and digits
  // 2, 5 and 7 set A.
  for (int i = 1; i < 7; ++i) bars += (sets[i - 1] == 'B' ? set_b : set_a)[digit(full[i])];
  bars += "01010";
  for (int i = 7; i < 13; ++i) bars += set_c[digit(full[i])];
  return bars + "101";
}

std::string draw_ean(std::string_view bars, int module_width, double height_factor, bool) {
  // Beyond this a JPEG has no room for the size in its header.
  constexpr long max_side = 65535;
  long mw = module_width < 1 ? 1 : module_width;
  double factor = height_factor >= 1 ? height_factor : 0.5;  // NaN too becomes 0.5
  // Tested before the rounding, so that an infinite or huge factor does not reach lround, whose
  // result would then be unspecified.
  if (static_cast<double>(max_side) < 20 + 55 * factor) return {};
  long guard_height = std::lround(55 * factor);
  long data_height = std::lround(50 * factor);
  long width = mw * (21 + static_cast<long>(bars.size()));
  long height = 20 + guard_height;
  if (bars.size() > static_cast<std::size_t>(max_side) || width > max_side) return {};

  bool ean13 = bars.size() >= 90;
  std::size_t modules = ean13 ? 95 : 67;
  // Positions count from 1. In EAN-13 the start guard takes 1 to 3 and six digits of 7 modules
  // take 4 to 45, hence the middle guard at 46 to 50.
  auto is_guard = [ean13](std::size_t i) {
    return ean13 ? i <= 3 || (i >= 46 && i <= 50) || i >= 93
                 : i <= 3 || (i >= 32 && i <= 36) || i >= 65;
  };

  auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
  std::vector<unsigned char> rgb;
  try {
    rgb.assign(w * h * 3, 255);
  } catch (const std::bad_alloc&) {
    return {};
  }
  for (std::size_t i = 1; i <= modules && i <= bars.size(); ++i) {
    if (bars[i - 1] != '1') continue;
    auto left = static_cast<std::size_t>(mw) * (10 + i);
    auto bottom = 10 + static_cast<std::size_t>(is_guard(i) ? guard_height : data_height);
    // The bottom row is exclusive: with factor 0.5 data bars fill rows 10 to 34 and guard bars
    // rows 10 to 37.
    for (std::size_t y = 10; y < bottom; ++y)
      std::fill_n(rgb.begin() + static_cast<std::ptrdiff_t>((y * w + left) * 3),
                  static_cast<std::size_t>(mw) * 3, 0);
  }

  std::unique_ptr<void, int (*)(tjhandle)> tj(tjInitCompress(), tjDestroy);
  if (!tj) return {};
  // A null buffer makes TurboJPEG allocate one itself, so it has to be released with tjFree, after
  // the copy is taken and on failure too.
  unsigned char* jpeg = nullptr;
  unsigned long jpeg_size = 0;
  int rc = tjCompress2(tj.get(), rgb.data(), static_cast<int>(width), 0, static_cast<int>(height),
                       TJPF_RGB, &jpeg, &jpeg_size, TJSAMP_420, 80, 0);
  std::string out;
  if (rc == 0) out.assign(reinterpret_cast<const char*>(jpeg), jpeg_size);
  tjFree(jpeg);
  return out;
}

}  // namespace hlv
