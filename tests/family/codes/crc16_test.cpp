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

// The CRC one byte at a time, as the family always computed it: the routine that takes many
// bytes at once must give exactly its results at every length and every start in memory.
std::uint16_t crc_bytewise(std::string_view bytes) {
  unsigned crc = 0;
  for (unsigned char c : bytes) {
    crc ^= unsigned{c} << 8;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1;
    crc &= 0xffff;
  }
  return static_cast<std::uint16_t>(crc);
}

TEST(Sum16, SameAsBytewiseAtEveryLengthAndAlignment) {
  std::mt19937 gen(0x1021);
  std::string pool(70000, '\0');
  for (char& c : pool) c = static_cast<char>(gen());
  // All 0x00 and all 0xFF runs take the tables at their corners.
  std::string zeros(300, '\0'), ones(300, '\xff');
  for (std::size_t start = 0; start < 32; ++start)
    for (std::size_t len = 0; len <= 300; ++len) {
      std::string_view v(pool.data() + start, len);
      ASSERT_EQ(crc16_xmodem(v), crc_bytewise(v)) << "start " << start << " length " << len;
      ASSERT_EQ(crc16_xmodem(std::string_view(zeros).substr(0, len)), 0);
      std::string_view f = std::string_view(ones).substr(0, len);
      ASSERT_EQ(crc16_xmodem(f), crc_bytewise(f)) << len;
    }
  for (std::size_t len : {4095, 4096, 4097, 65535, 65536, 69999})
    EXPECT_EQ(crc16_xmodem(std::string_view(pool).substr(1, len)),
              crc_bytewise(std::string_view(pool).substr(1, len)));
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
