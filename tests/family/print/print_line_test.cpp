#include "family/print/print_line.h"

#include <gtest/gtest.h>

#include <limits>

namespace hlv {
namespace {

TEST(DrLiczba, NumbersEndAtTheirColumn) {
  print_line line;
  dr_liczba(line, 12.5, "999.99", 9);
  EXPECT_EQ(line.text(), "     12.50");
  dr_liczba(line, -3, "9999", 15);
  EXPECT_EQ(line.text(), "     12.50    -3");
  // Over what stood there; a picture too small shows asterisks.
  dr_liczba(line, 12345, "999", 4);
  EXPECT_EQ(line.text(), "  ***12.50    -3");
  EXPECT_EQ(line.take(), "  ***12.50    -3");
  EXPECT_TRUE(line.empty());
  // A number longer than its column allows starts at the margin, whole.
  dr_liczba(line, 123456, "999999", 2);
  EXPECT_EQ(line.text(), "123456");
  line.take();
  dr_liczba(line, 1234.5, "9,999.99", 7);
  EXPECT_EQ(line.text(), "1,234.50");
  line.take();
  dr_liczba(line, std::numeric_limits<double>::quiet_NaN(), "999.99", 5);
  EXPECT_EQ(line.text(), "******");
}

TEST(PrintLine, PlacesTextAtColumns) {
  print_line line;
  line.put(4, "ab");
  EXPECT_EQ(line.text(), "    ab");
  line.put(0, "x");
  line.put(5, "CDE");
  EXPECT_EQ(line.text(), "x   aCDE");
  line.put_right(2, "yz");
  EXPECT_EQ(line.text(), "xyz aCDE");
}

}  // namespace
}  // namespace hlv
