// The import of contractor files into the customer table `odb` (alias; opened by the calling
// program, its order 1 by the code as STR(kod,6)). The import folder is the global
// frst_pthi.
//
// A file is taken whole or not at all: each customer is written in one write, and a file
// that cannot be read or is not a contractor file of its format stays in the import folder
// under its name, with a message, so that it is read again at the next import (a file that
// another system is still copying in is read whole then). A file over 1 MiB is no
// contractor's and is not read. A file read is renamed with "$" as the last character of its
// name.
#pragma once

#include <string_view>

#include "family/core/runtime.h"

namespace hlv {

// Every waiting "*.KOV" file, then every "?????.XML" file (five characters before the
// extension), in name order, with a notice naming the file.
void imp_kov(runtime& rt);

// One file; false when it stays waiting. A KOV file or an XML file with the code 0 (or an
// XML file of another contractor type) changes nothing and counts as read.
bool czyt_kov(runtime& rt, std::string_view file);
bool czyt_kox(runtime& rt, std::string_view file);

}  // namespace hlv
