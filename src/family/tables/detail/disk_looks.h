// The table layer's looks at the disk, in the forms that report instead of throwing: a name
// the system refuses (one longer than a file name may be, say) is a file that is not there,
// and the routine fails as it does for any missing file. Internal to the table layer.
#pragma once

#include <filesystem>
#include <system_error>

namespace hlv {

inline bool is_file(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

inline bool is_folder(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_directory(p, ec);
}

}  // namespace hlv
