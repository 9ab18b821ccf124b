// Lines of an FTP LIST answer, as Unix-style and DOS-style servers write them.
#pragma once

#include <optional>
#include <string_view>

#include "family/net/ftp_client.h"

namespace hlv {

// The entry one line describes, or nothing for a line that describes none ("total 12",
// an empty or unreadable line, a name holding CR, LF or NUL). A symbolic link is taken as a
// file under its own name.
std::optional<ftp_entry> parse_list_line(std::string_view line);

}  // namespace hlv
