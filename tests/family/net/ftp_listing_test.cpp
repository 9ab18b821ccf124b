/*
 * Feeds single lines of FTP directory listings, in Unix and DOS style, to parse_list_line and
 * checks the name, the folder flag and the size, or that the line gives no entry.
 */
#include "family/net/ftp_listing.h"

#include <gtest/gtest.h>

namespace hlv {
namespace {

TEST(ListLine, UnixAndDosStyles) {
  struct row {
    const char* line;
    bool entry;
    const char* name;
    bool folder;
    // A double holds 4294967296, one more than 32 unsigned bits can, exactly.
    double size;
  } rows[] = {
      {"-rw-r--r--   1 ftp  ftp      1234 Dec 22 02:31 z_004711.zlc\r", true, "z_004711.zlc", false,
       1234},
      {"drwxr-xr-x   2 ftp  ftp      4096 Jan  1  2020 doks 12", true, "doks 12", true, 0},
      {"-rw-r--r--   1 owner     4294967296 Mar 10 10:00 big.bin", true, "big.bin", false,
       4294967296.0},
      {"lrwxrwxrwx   1 ftp  ftp        11 Feb 29 23:59 last -> z_004711.zlc", true, "last", false,
       11},
      {"-rw-r--r--   1 ftp  ftp         0 DEC 22 02:31 Żółw.jpg", true, "Żółw.jpg", false, 0},
      {"12-22-26  02:31AM       <DIR>          Zlecenia 2026", true, "Zlecenia 2026", true, 0},
      {"12-22-2026  14:31              5678 u_004711.zlc", true, "u_004711.zlc", false, 5678},
      {"total 12", false, "", false, 0},
      {"", false, "", false, 0},
      {"drwxr-xr-x   2 ftp  ftp      4096 Jan  1  2020", false, "", false, 0},
      {"garbage line that says nothing", false, "", false, 0},
      // A line end inside a name (found by fuzzing): no entry.
      {"-rw-r--r--   1 ftp  ftp         7 Jan 01 00:00 a\rRETR x", false, "", false, 0},
      {"12-22-26  02:31AM       <DIR>          a\rb", false, "", false, 0},
  };
  for (const auto& r : rows) {
    auto e = parse_list_line(r.line);
    ASSERT_EQ(e.has_value(), r.entry) << r.line;
    // Only rows that expect no entry are skipped here, since a mismatch has already ended the test
    // above.
    if (!e) continue;
    // A link keeps its own name, without the arrow and target, and a CR at the end of the line is
    // not part of the name.
    EXPECT_EQ(e->name, r.name) << r.line;
    EXPECT_EQ(e->folder, r.folder) << r.line;
    // Folders are expected with size 0 even where the line states 4096.
    EXPECT_EQ(e->size, r.size) << r.line;
  }
}

}  // namespace
}  // namespace hlv
