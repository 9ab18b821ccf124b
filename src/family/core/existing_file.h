// Names looked up the way files copied from Windows are named: the letter case may differ.
#pragma once

#include <filesystem>
#include <optional>

namespace hlv {

// `path` when it exists; otherwise an entry of its folder whose name differs only in letter
// case (DOR.MEM and dor.mem, pic_c.JPG and pic_c.jpg); otherwise nothing.
std::optional<std::filesystem::path> find_existing(const std::filesystem::path& path);

}  // namespace hlv
