/*
 * Checks the printer control strings that set_control_texts stores in the variables for a printer
 * type and a symbol set. The helper fills each control name with a marker, sets pri_prt and
 * PRI_PAG, makes the call and reads the names back into a map, which the cases compare with
 * literal bytes. Types P and H give PCL, E gives dot matrix codes, A empties the names and X
 * leaves them alone.
 */
#include "family/print/control_texts.h"

#include <gtest/gtest.h>

#include <map>

namespace hlv {
namespace {

// The marker "old" tells a name that was set to an empty text from one that was not touched at
// all.
std::map<std::string, std::string> texts(const char* type, const char* symbol_set = "9E") {
  variables v;
  for (const auto& n : control_text_names()) v.set(n, std::string("old"));
  v.set("pri_prt", std::string(type));
  v.set("PRI_PAG", std::string(symbol_set));
  set_control_texts(v);
  std::map<std::string, std::string> out;
  for (const auto& n : control_text_names()) out[n] = v.text(n);
  return out;
}

TEST(ControlTexts, PclLaserScalesAndSendsScalingOffTwiceInEachPitch) {
  auto t = texts("P");
  EXPECT_EQ(t["scl1"], "\x1b&k6W");
  EXPECT_EQ(t["scl0"], "\x1b&k5W");
  EXPECT_EQ(t["land1"], "\x1b&l1O");
  EXPECT_EQ(t["land0"], "\x1b&l0O");
  EXPECT_EQ(t["nlq1"], "\x1b(s2Q");
  EXPECT_EQ(t["nlq0"], "\x1b(s0Q");
  EXPECT_EQ(t["n1"], "\x1b(s3B");
  EXPECT_EQ(t["n0"], "\x1b(s0B");
  EXPECT_EQ(t["p5"], "\x1b&k5W\x1b&k5W\x1b(9E\x1b(s0p06h12v0b3T");
  EXPECT_EQ(t["p10"], "\x1b&k5W\x1b&k5W\x1b(9E\x1b(s0p10h12v0b3T");
  EXPECT_EQ(t["p12"], "\x1b&k5W\x1b&k5W\x1b(9E\x1b(s0p12h12v0b3T");
  EXPECT_EQ(t["p15"], "\x1b&k5W\x1b&k5W\x1b(9E\x1b(s0p16.67h12v0b3T");
  EXPECT_EQ(t["p20"], "\x1b&k5W\x1b&k5W\x1b(9E\x1b(s0p20h12v0b3T");
  EXPECT_EQ(t["und1"], "\x1b&d1D");
  EXPECT_EQ(t["und0"], "\x1b&d@");
  EXPECT_EQ(t["wysuw"], "\f");
}

TEST(ControlTexts, PclWithoutScalingKeepsOnlyTheWrittenOutScalingOff) {
  auto t = texts("H", "17U");
  for (const char* n : {"scl1", "scl0", "land1", "land0"}) EXPECT_EQ(t[n], "") << n;
  EXPECT_EQ(t["nlq1"], "\x1b(s2Q");
  EXPECT_EQ(t["n0"], "\x1b(s0B");
  // The scaling-off sequence stands here once although scl0 is empty for this type, so the pitch
  // texts do not take it from scl0 alone.
  EXPECT_EQ(t["p5"], "\x1b&k5W\x1b(17U\x1b(s0p06h12v0b3T");
  EXPECT_EQ(t["p15"], "\x1b&k5W\x1b(17U\x1b(s0p16.67h12v0b3T");
  EXPECT_EQ(t["und0"], "\x1b&d@");
  EXPECT_EQ(t["wysuw"], "\f");
}

TEST(ControlTexts, DotMatrixBuildsItsPitchesOnTenCharactersPerInch) {
  auto t = texts("E");
  for (const char* n : {"scl1", "scl0", "land1", "land0"}) EXPECT_EQ(t[n], "") << n;
  // The literal is split because E is a hex digit: written in one piece, \x1bE would be read as a
  // single escape 1BE.
  EXPECT_EQ(t["nlq1"],
            "\x1bx1\x1b"
            "E");
  EXPECT_EQ(t["nlq0"],
            "\x1bx0\x1b"
            "F");
  EXPECT_EQ(t["n1"],
            "\x1b"
            "E\x1bG");
  EXPECT_EQ(t["n0"],
            "\x1b"
            "F\x1bH");
  // Double width (W1) halves ten characters per inch to five; the other pitches switch it off with
  // W0.
  EXPECT_EQ(t["p5"], "\x12\x1bP\x1bW1");
  EXPECT_EQ(t["p10"], "\x12\x1bP\x1bW0");
  EXPECT_EQ(t["p12"], "\x12\x1bP\x1bW0\x1bM");
  EXPECT_EQ(t["p15"], "\x12\x1bP\x1bW0\x0f");
  EXPECT_EQ(t["p20"], "\x12\x1bP\x1bW0\x1bM\x0f");
  EXPECT_EQ(t["und1"], "\x1b-1");
  EXPECT_EQ(t["und0"], "\x1b-0");
  EXPECT_EQ(t["wysuw"], "\f");
}

TEST(ControlTexts, PlainPrinterTakesNoneAndAnUnknownTypeKeepsThePrevious) {
  for (auto& [n, text] : texts("A")) EXPECT_EQ(text, "") << n;
  for (auto& [n, text] : texts("X")) EXPECT_EQ(text, "old") << n;
}

}  // namespace
}  // namespace hlv
