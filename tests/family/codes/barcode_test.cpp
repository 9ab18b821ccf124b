/*
 * Checks how EAN-8 and EAN-13 codes are built and drawn. gen_ean8 and gen_ean13 turn digits into a
 * string of modules, 1 for dark and 0 for light, and leave the full code in glob_bar; draw_ean
 * turns such a string into a JPEG. The module strings are compared with fixed dumps and with zint.
 * The pictures are decoded again and sampled, or given to zbarimg, so both programs must be
 * installed. The last test reads the quality from the JPEG's own bytes.
 */
#include "family/codes/barcode.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "family/codes/check_digits.h"
#include "support/command_output.h"
#include "support/test_env.h"

namespace hlv {
namespace {

// Module dumps of these codes by an independent barcode generator.
TEST(GenEan, KnownCodesModuleByModule) {
  struct row {
    // With 12 or 7 digits the check digit is worked out and added; with 13 or 8 the last digit is
    // taken as given. full is what glob_bar must hold afterwards.
    const char* code;
    const char* full;
    const char* bars;
  } rows[] = {
      {"590123412345", "5901234123457",
       "1010001011010011101100110010011011110100111010101011001101101100100001010111001001110100010"
       "0101"},
      {"999900000001", "9999000000015",
       "1010001011001011100101110001101010011100011010101011100101110010111001011100101100110100111"
       "0101"},
      {"001234567890", "0012345678905",
       "1010001101001100100100110111101010001101100010101010100001000100100100011101001110010100111"
       "0101"},
      {"4006381333931", "4006381333931",
       "1010001101010011101011110111101000100101100110101010000101000010100001011101001000010110011"
       "0101"},
      {"9638507", "96385074",
       "1010001011010111101111010110111010101001110111001010001001011100101"},
      {"5512345", "55123457",
       "1010110001011000100110010010011010101000010101110010011101000100101"},
  };
  test::test_env env;
  for (const auto& r : rows) {
    std::string code = r.code;
    std::string bars = code.size() >= 12 ? gen_ean13(env.rt, code) : gen_ean8(env.rt, code);
    EXPECT_EQ(bars, r.bars) << code;
    EXPECT_EQ(env.rt.vars().text("glob_bar"), r.full) << code;
  }
}

TEST(GenEan, GivenCheckDigitIsDrawnAsItStands) {
  test::test_env env;
  // 96385074 is right; 96385075 differs only in the last symbol character (set C 5).
  std::string bars = gen_ean8(env.rt, "96385075");
  EXPECT_EQ(bars, "1010001011010111101111010110111010101001110111001010001001001110101");
  EXPECT_EQ(env.rt.vars().text("glob_bar"), "96385075");

  // The right check digit would be 7. Offset 85 is the last symbol: 3 guard modules, 42 of the
  // left half, 5 in the middle and five right-hand symbols of 7 come before it. 1110010 is the
  // right-hand form of 0.
  EXPECT_EQ(gen_ean13(env.rt, "5901234123450").substr(85, 7), "1110010");
  EXPECT_EQ(env.rt.vars().text("glob_bar"), "5901234123450");
}

TEST(GenEan, WrongLengthGivesNothingAndKeepsTheLastCode) {
  test::test_env env;
  gen_ean13(env.rt, "590123412345");
  for (const char* code : {"", "963850", "963850741", "59012341234", "59012341234570"}) {
    EXPECT_EQ(gen_ean8(env.rt, code), "") << code;
    EXPECT_EQ(gen_ean13(env.rt, code), "") << code;
  }
  EXPECT_EQ(env.rt.vars().text("glob_bar"), "5901234123457");
}

TEST(GenEan, NonDigitsAreEncodedAsZero) {
  test::test_env env;
  std::string bars = gen_ean13(env.rt, "59012341234x");
  // glob_bar keeps the x as given; only the check digit counts it as 0. This check has to come
  // before the next one, whose call overwrites glob_bar.
  EXPECT_EQ(env.rt.vars().text("glob_bar"), "59012341234x" + k_sum("590123412340"));
  EXPECT_EQ(bars, gen_ean13(env.rt, "590123412340"));
  EXPECT_EQ(gen_ean8(env.rt, " 638507"), gen_ean8(env.rt, "0638507"));
}

// Turns a hex dump into modules, four per digit with the highest bit first, passing over
// characters other than 0-9 and A-F. The result is cut to the module count, as 95 modules take 24
// digits, or 96 bits.
std::string bits_of_dump(const std::string& dump, std::size_t modules) {
  std::string bits;
  for (char c : dump) {
    int v = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (v < 0) continue;
    for (int b = 3; b >= 0; --b) bits += (v >> b & 1) ? '1' : '0';
  }
  return bits.substr(0, modules);
}

// The same pseudo-random codes through an independent generator; it computes the check
// digit itself, so this checks k_sum as well.
TEST(GenEan, AgreesWithAnIndependentGenerator) {
  test::test_env env;
  std::mt19937 gen(4711);
  for (int n = 0; n < 120; ++n) {
    std::size_t length = n % 2 ? 12 : 7;
    std::string code;
    for (std::size_t i = 0; i < length; ++i) code += static_cast<char>('0' + gen() % 10);
    auto dump = test::command_output("zint -b EANX --dump -d " + code);
    ASSERT_TRUE(dump) << "zint could not encode " << code;
    std::size_t modules = length == 12 ? 95 : 67;
    std::string bars = length == 12 ? gen_ean13(env.rt, code) : gen_ean8(env.rt, code);
    EXPECT_EQ(bars, bits_of_dump(*dump, modules)) << code;
  }
}

// A decoded picture, one luminance byte per pixel.
struct gray_picture {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
  int at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// On failure returns a picture of 0 by 0, which the callers' size checks then report. The header
// is read first because the pixel buffer needs its dimensions; rows are stored without padding, as
// at() expects.
gray_picture decode(const std::string& jpeg) {
  std::unique_ptr<void, int (*)(tjhandle)> tj(tjInitDecompress(), tjDestroy);
  gray_picture p;
  int subsampling = 0, colours = 0;
  auto* data = reinterpret_cast<const unsigned char*>(jpeg.data());
  if (tjDecompressHeader3(tj.get(), data, jpeg.size(), &p.width, &p.height, &subsampling,
                          &colours) != 0)
    return {};
  p.pixels.resize(static_cast<std::size_t>(p.width * p.height));
  if (tjDecompress2(tj.get(), data, jpeg.size(), p.pixels.data(), p.width, 0, p.height, TJPF_GRAY,
                    0) != 0)
    return {};
  return p;
}

// Samples the middle of every module in the data bar rows, in the rows where only the guard
// bars reach, and in the quiet zones. Dark is below half grey, which JPEG's blur at the bar
// edges never reaches in the middle of a module two or more pixels wide.
void expect_bars(const gray_picture& p, const std::string& bars, int mw, int data_height,
                 int guard_height, const std::vector<int>& guards) {
  auto dark = [&](int x, int y) { return p.at(x, y) < 128; };
  // Bars start 10 pixels below the top edge. For heights 25 and 28 the rows are 22, in the data,
  // and 36, where only guard bars still reach.
  int data_row = 10 + data_height / 2;
  int guard_row = 10 + (data_height + guard_height) / 2;
  for (int i = 1; i <= static_cast<int>(bars.size()); ++i) {
    // Module 1 starts 11 module widths from the left edge, and mw / 2 moves into its middle: at mw
    // 2 it is sampled at x = 23.
    int x = mw * (10 + i) + mw / 2;
    bool is_bar = bars[static_cast<std::size_t>(i - 1)] == '1';
    bool is_guard = std::find(guards.begin(), guards.end(), i) != guards.end();
    EXPECT_EQ(dark(x, data_row), is_bar) << "module " << i;
    EXPECT_EQ(dark(x, guard_row), is_bar && is_guard) << "module " << i << " below the data";
  }
  for (int x = 0; x < p.width; ++x) {
    EXPECT_FALSE(dark(x, 4)) << x;
    EXPECT_FALSE(dark(x, p.height - 4)) << x;
  }
  for (int y = 0; y < p.height; ++y) {
    // Column mw * 10 lies in the last light module before the first bar, p.width - mw * 10 in the
    // first one after the last bar. The picture is 21 modules wider than the code.
    EXPECT_FALSE(dark(mw * 10, y)) << y;
    EXPECT_FALSE(dark(p.width - mw * 10, y)) << y;
  }
}

std::vector<int> modules(std::initializer_list<std::pair<int, int>> ranges) {
  std::vector<int> out;
  for (auto [from, to] : ranges)
    for (int i = from; i <= to; ++i) out.push_back(i);
  return out;
}

TEST(DrawEan, Ean8AtHalfHeight) {
  test::test_env env;
  std::string bars = gen_ean8(env.rt, "9638507");
  gray_picture p = decode(draw_ean(bars, 2, 0.5));
  ASSERT_EQ(p.width, 176);
  ASSERT_EQ(p.height, 48);
  expect_bars(p, bars, 2, 25, 28, modules({{1, 3}, {32, 36}, {65, 67}}));
}

TEST(DrawEan, Ean13AtFullAndDoubleHeight) {
  test::test_env env;
  std::string bars = gen_ean13(env.rt, "590123412345");
  gray_picture p = decode(draw_ean(bars, 3, 1, true));
  ASSERT_EQ(p.width, 3 * 116);
  ASSERT_EQ(p.height, 75);
  expect_bars(p, bars, 3, 50, 55, modules({{1, 3}, {46, 50}, {93, 95}}));

  p = decode(draw_ean(bars, 2, 2));
  ASSERT_EQ(p.width, 2 * 116);
  ASSERT_EQ(p.height, 130);
  expect_bars(p, bars, 2, 100, 110, modules({{1, 3}, {46, 50}, {93, 95}}));
}

// What the pictures are for: a barcode reader gets the code back, at the kit labels' size too.
TEST(DrawEan, ABarcodeReaderReadsThePicture) {
  test::test_env env;
  struct row {
    std::string code;
    int mw;
    double factor;
    const char* want;
  } rows[] = {
      {"590123412345", 2, 0.5, "5901234123457"},
      {"400638133393", 1, 1, "4006381333931"},
      {"9638507", 2, 0.5, "96385074"},
  };
  for (const auto& r : rows) {
    std::string bars = r.code.size() == 12 ? gen_ean13(env.rt, r.code) : gen_ean8(env.rt, r.code);
    test::write_bytes(env.tmp / "label.jpg", draw_ean(bars, r.mw, r.factor));
    auto read = test::command_output("zbarimg -q --raw " + (env.tmp / "label.jpg").string() +
                                     " 2>/dev/null");
    ASSERT_TRUE(read) << "no code read from the picture of " << r.code;
    EXPECT_EQ(*read, std::string(r.want) + "\n");
  }
}

TEST(DrawEan, SizesOfOddArguments) {
  // A module width below 1 is drawn as 1, and the factors 0.7 and -1 as 0.5, giving height 48,
  // while 1.5 is kept. The string need not be an EAN: with no modules just the 21 light ones
  // remain.
  std::string ean8(67, '1');
  struct row {
    int mw;
    double factor;
    std::size_t length;
    int width, height;
  } rows[] = {
      {0, 0.7, 67, 88, 48},  {-3, -1, 67, 88, 48}, {1, 1.5, 67, 88, 103},
      {2, 0.5, 67, 176, 48}, {1, 1, 0, 21, 75},    {1, 1, 100, 121, 75},
  };
  for (const auto& r : rows) {
    gray_picture p = decode(draw_ean(std::string(r.length, '1'), r.mw, r.factor));
    EXPECT_EQ(p.width, r.width) << r.mw << " " << r.factor << " " << r.length;
    EXPECT_EQ(p.height, r.height) << r.mw << " " << r.factor << " " << r.length;
  }
  // 1000 * 88 = 88000 pixels, past the 65535 that a JPEG's 16-bit size fields can hold; the result
  // is an empty string.
  EXPECT_EQ(draw_ean(ean8, 1000, 1), "");  // wider than a JPEG can be
  EXPECT_EQ(draw_ean(ean8, 1, 2000), "");  // higher
}

// The quantisation table a JPEG carries tells its quality: the standard luminance table
// scaled by (200 - 2 * quality) percent for qualities of 50 and more.
TEST(DrawEan, EncodedAtQuality80) {
  const int standard[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                            14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                            18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                            49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
  // Quality 80 means 40 percent: 16 becomes (640 + 50) / 100 = 6. Only the sums are compared, so
  // the order of the entries in the file does not matter.
  int want = 0;
  for (int q : standard) want += std::clamp((q * 40 + 50) / 100, 1, 255);

  test::test_env env;
  std::string jpeg = draw_ean(gen_ean13(env.rt, "590123412345"), 2, 0.5);
  ASSERT_GT(jpeg.size(), 4u);
  EXPECT_EQ(jpeg.substr(0, 2), "\xff\xd8");
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(jpeg[i]); };
  int luminance_sum = -1;
  // Goes from segment to segment, starting after the two-byte start marker. A length counts its
  // own two bytes but not the marker's, hence the step of 2 + length.
  for (std::size_t i = 2; i + 4 < jpeg.size();) {
    ASSERT_EQ(byte(i), 0xff);
    int marker = byte(i + 1);
    std::size_t length = byte(i + 2) << 8 | byte(i + 3);
    if (marker == 0xdb) {
      // One segment may hold several tables of 65 bytes: an identifier and 64 entries.
      for (std::size_t t = i + 4; t < i + 2 + length; t += 65) {
        if (byte(t) != 0) continue;  // 8-bit table 0 is the luminance table
        luminance_sum = 0;
        for (std::size_t k = 1; k <= 64; ++k) luminance_sum += byte(t + k);
      }
    }
    // Coded picture data follow here, without further lengths to step by.
    if (marker == 0xda) break;
    i += 2 + length;
  }
  EXPECT_EQ(luminance_sum, want);
}

}  // namespace
}  // namespace hlv
