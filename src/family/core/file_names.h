// The one crossing between the family's names of files and folders (Windows-1250, "\" or
// "/" between the parts) and the file system's own names (UTF-8 on the systems this program
// runs on). Every name that goes to the file system or comes from it passes here.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace hlv {

// The family's name as a path: backslashes become "/", the letters the file system's bytes.
std::filesystem::path fs_path(std::string_view name);

// A path or a name the file system gave, as the family's Windows-1250 text; what that code
// page cannot hold becomes "?".
std::string fs_name(const std::filesystem::path& path);

}  // namespace hlv
