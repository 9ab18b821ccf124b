#include "family/codes/crc16.h"

#include <gtest/gtest.h>

#include <random>

#include "support/command_output.h"
#include "support/test_env.h"

namespace hlv {
namespace {

TEST(Sum16, KnownTexts) {
  struct row {
    std::string text;
    const char* want;
  } rows[] = {
      {"123456789", "31C3"}, {"A", "58E5"},    {"D", "840"},  // 0x0840: the leading zero is dropped
      {"CA", "7A"},          {"I8", "F"},      {"", "00"},   {std::string(3, '\0'), "00"},
      {"\xff\x80", "9277"},  {"Łódź", "7E10"},
  };
  for (const auto& r : rows) EXPECT_EQ(sum_16(r.text), r.want) << r.text;
}

// Python's binascii.crc_hqx with a start value of 0 is CRC-16/XMODEM too.
TEST(Sum16, AgreesWithPython) {
  test::temp_folder tmp;
  std::mt19937 gen(1021);
  std::string lines, want;
  for (int n = 0; n < 300; ++n) {
    std::string text(gen() % 600, '\0');
    for (char& c : text) c = static_cast<char>(gen());
    for (unsigned char c : text) {
      static constexpr char hex[] = "0123456789abcdef";
      lines += hex[c >> 4];
      lines += hex[c & 15];
    }
    lines += '\n';
    want += sum_16(text) + '\n';
  }
  test::write_bytes(tmp / "texts", lines);
  auto got = test::command_output(
      "python3 -c 'import binascii, sys\n"
      "for line in open(sys.argv[1]):\n"
      "    crc = binascii.crc_hqx(bytes.fromhex(line.strip()), 0)\n"
      "    print(\"%X\" % crc if crc else \"00\")' " +
      (tmp / "texts").string());
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, want);
}

}  // namespace
}  // namespace hlv
