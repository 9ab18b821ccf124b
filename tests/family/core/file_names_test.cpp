/*
 * Checks that file names turn from Windows-1250 with backslashes into UTF-8 with slashes and back,
 * the slashes staying and unreadable bytes becoming question marks.
 */
#include "family/core/file_names.h"

#include <gtest/gtest.h>

namespace hlv {
namespace {

TEST(FileNames, TheFileSystemGetsUtf8AndTheFamilyWindows1250) {
  std::filesystem::path p = fs_path("c:\\serwis\\Łęg\\żółć.txt");
  EXPECT_EQ(p.native(), "c:/serwis/\xc5\x81\xc4\x99g/\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87.txt");
  EXPECT_EQ(fs_name(p), "c:/serwis/Łęg/żółć.txt");
  EXPECT_EQ(fs_name(p.filename()), "żółć.txt");
  EXPECT_EQ(fs_name(std::filesystem::path("\xff.txt")), "?.txt");  // no UTF-8 at all
}

}  // namespace
}  // namespace hlv
