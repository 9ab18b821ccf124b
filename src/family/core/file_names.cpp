/*
 * Converts names both ways; replacing "\" after the conversion is sound because no multi-byte
 * UTF-8 sequence contains that byte.
 */
#include "family/core/file_names.h"

#include "family/core/codepage.h"

namespace hlv {

std::filesystem::path fs_path(std::string_view name) {
  std::string native = to_utf8(name);
  for (char& c : native)
    if (c == '\\') c = '/';
  return std::filesystem::path(native);
}

std::string fs_name(const std::filesystem::path& path) {
  return from_utf8(path.native());
}

}  // namespace hlv
