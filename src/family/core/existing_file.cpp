/*
 * Tries the exact name first and only then reads the folder, comparing names with ASCII letters
 * lowered; other letters must match exactly.
 */
#include "family/core/existing_file.h"

#include <string>
#include <system_error>

namespace hlv {

namespace fs = std::filesystem;

std::optional<fs::path> find_existing(const fs::path& path) {
  std::error_code ec;
  if (fs::exists(path, ec)) return path;
  fs::path folder = path.parent_path();
  std::string want = path.filename().string();
  auto lower = [](std::string s) {
    for (char& c : s)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
  };
  std::string want_l = lower(want);
  // If several names differ only in case, the first one listed wins. A folder that cannot be read
  // ends as not found.
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end;
       !ec && it != end; it.increment(ec)) {
    if (lower(it->path().filename().string()) == want_l) return it->path();
  }
  return std::nullopt;
}

}  // namespace hlv
