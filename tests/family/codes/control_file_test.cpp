/*
 * Writes text files into a temporary folder and compares the verdict of check_c_sum with the
 * expected one. A file passes when its C_SUM line states both the number of counted lines and the
 * sum of their character codes. The table varies one trait of a short file per row, while the
 * later tests generate their lines and use code_sum and control_line to state matching figures.
 */
#include "family/codes/control_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_env.h"

namespace hlv {
namespace {

// "000001 AB" sums 5 * 48 + 49 + 32 + 65 + 66 = 452 and "000002 C" 240 + 50 + 32 + 67 = 389.
const std::string two_lines = "000001 AB\r\n000002 C\r\n";

// The numbers of lines 1, 2 and 4 read as 0, line 3 has a blank number. "000000 x" sums 440,
// "abcdef y" 750 and "-00000 w" 436.
const std::string unnumbered = "000000 x\r\nabcdef y\r\n      z\r\n-00000 w\r\n000001 AB\r\n";

TEST(CheckCSum, CountsAndSums) {
  struct row {
    const char* name;
    std::string content;
    // Passed as the third argument. With "T" the four numbered lines of unnumbered count, 440 +
    // 750 + 436 + 452 = 2078; with any other value used here only the last one does.
    const char* all_lines;
    bool want;
  } rows[] = {
      {"right", two_lines + "000002 C_SUM=841\r\n", "N", true},
      {"control line first", "000002 C_SUM=841\r\n" + two_lines, "N", true},
      {"one line fewer stated", two_lines + "000001 C_SUM=841\r\n", "N", false},
      {"one line more stated", two_lines + "000003 C_SUM=841\r\n", "N", false},
      {"sum one off", two_lines + "000002 C_SUM=842\r\n", "N", false},
      {"no line end at the end", two_lines + "000002 C_SUM=841", "N", true},
      {"line feeds only", "000001 AB\n000002 C\n000002 C_SUM=841\n", "N", true},
      {"blanks before the numbers", two_lines + "     2 C_SUM=   841\r\n", "N", true},
      {"trailing blanks do not count", "000001 AB   \r\n000002 C \r\n000002 C_SUM=841  \r\n", "N",
       true},
      {"later control line wins", "000009 C_SUM=1\r\n000001 AB\r\n000001 C_SUM=452\r\n", "N", true},
      {"empty file", "", "N", true},
      {"only blank lines", "\r\n\r\n   \r\n", "N", true},
      {"no control line", "000001 AB\r\n", "N", false},
      {"a control line of count 0 is itself left out", "000001 AB\r\n000000 C_SUM=452\r\n", "N",
       false},
      {"without T numbers reading 0 are left out", unnumbered + "000001 C_SUM=452\r\n", "N", true},
      {"", unnumbered + "000004 C_SUM=2078\r\n", "N", false},
      {"with T only blank numbers are", unnumbered + "000004 C_SUM=2078\r\n", "T", true},
      {"", unnumbered + "000001 C_SUM=452\r\n", "T", false},
      {"flag other than T", unnumbered + "000001 C_SUM=452\r\n", "t", true},
      {"codes above 127 count as they are", "000001 \xb9\r\n000001 C_SUM=506\r\n", "N", true},
      {"a NUL is a character", std::string("000001 \0\0\r\n000001 C_SUM=321\r\n", 30), "N", true},
  };
  for (const auto& r : rows) {
    // A new environment per row, so no file of an earlier row is left behind.
    test::test_env env;
    test::write_bytes(env.tmp / "k.txt", r.content);
    EXPECT_EQ(check_c_sum(env.rt, "k.txt", r.all_lines), r.want) << r.name << r.content;
  }
}

// The count is right-aligned in six columns, so control_line(1, 452) gives "     1 C_SUM=452". It
// must have at most six digits, or the unsigned 6 - n.size() wraps round.
std::string control_line(std::size_t count, std::uint64_t sum) {
  std::string n = std::to_string(count), s = std::to_string(sum);
  return std::string(6 - n.size(), ' ') + n + " C_SUM=" + s + "\r\n";
}

// Going through unsigned char keeps codes above 127 positive, whatever the sign of plain char.
std::uint64_t code_sum(std::string_view line) {
  std::uint64_t sum = 0;
  for (unsigned char c : line) sum += c;
  return sum;
}

TEST(CheckCSum, OnlyTheFirst250CharactersOfALineCount) {
  test::test_env env;
  // Seven characters and 243 letters make exactly 250, with a sum of 321 + 243 * 97 = 23892. The
  // 100 letters added below would change it if they counted.
  std::string line = "000001 " + std::string(243, 'a');
  test::write_bytes(env.tmp / "k.txt",
                    line + std::string(100, 'b') + "\r\n" + control_line(1, code_sum(line)));
  EXPECT_TRUE(check_c_sum(env.rt, "k.txt"));
}

// Far more than one read block, with lines of every length up to past the 250 kept.
TEST(CheckCSum, LargeFile) {
  test::test_env env;
  std::string content;
  std::uint64_t sum = 0;
  std::size_t count = 0;
  while (content.size() < (3u << 20)) {
    // The number runs from 1 to 999999 and is never 0, since a line numbered 0 would be left out
    // without the T flag.
    std::string n = std::to_string(count % 999999 + 1);
    std::string line = std::string(6 - n.size(), '0') + n + ";";
    // The filler goes from '!' to 'z' and holds no blank, so no trailing blanks are dropped and
    // code_sum needs no trimming.
    line += std::string(count % 300, static_cast<char>('!' + count % 90));
    content += line + "\r\n";
    sum += code_sum(std::string_view(line).substr(0, 250));
    ++count;
  }
  test::write_bytes(env.tmp / "big.txt", content + control_line(count, sum));
  EXPECT_TRUE(check_c_sum(env.rt, "big.txt"));
  // The same lines with a sum one too high must fail, which shows that the pass above rests on the
  // whole sum.
  test::write_bytes(env.tmp / "big.txt", content + control_line(count, sum + 1));
  EXPECT_FALSE(check_c_sum(env.rt, "big.txt"));
}

TEST(CheckCSum, NamesAndUnreadableFiles) {
  test::test_env env;
  std::filesystem::create_directories(env.tmp / "doks");
  test::write_bytes(env.tmp / "doks" / "k.txt", two_lines + "000002 C_SUM=841\r\n");
  EXPECT_TRUE(check_c_sum(env.rt, "doks\\k.txt"));
  EXPECT_TRUE(check_c_sum(env.rt, (env.tmp / "doks" / "k.txt").string()));
  EXPECT_FALSE(check_c_sum(env.rt, "missing.txt"));
  // A folder and an empty name fail like a missing file, whereas a file that exists but is empty
  // passes in the table above.
  EXPECT_FALSE(check_c_sum(env.rt, "doks"));
  EXPECT_FALSE(check_c_sum(env.rt, ""));
}

}  // namespace
}  // namespace hlv
