// File helpers every module uses: whole-file reads, atomic replacement, and names looked up
// the way files copied from Windows are named (letter case may differ).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "family/core/existing_file.h"
#include "family/core/result.h"

namespace hlv {

// The whole file, or the failure when it cannot be read or is longer than `max_bytes`.
result<std::string> read_file(const std::filesystem::path& path, std::size_t max_bytes = SIZE_MAX);

// Writes `bytes` under a temporary name in the same folder, flushes it to disk and renames it
// over `path`, so that readers see the old file or the new one, never a part. On failure the
// old file is untouched and the temporary file is gone.
result<> write_file_atomic(const std::filesystem::path& path, std::string_view bytes);

// Flushes a folder's entries to the disk (a rename in it then survives a power cut).
void sync_folder(const std::filesystem::path& folder);
// Renames a file that is already complete (a finished download) over `path`, flushing the
// folder so that the rename survives a power cut.
result<> replace_file(const std::filesystem::path& from, const std::filesystem::path& to);

// A temporary file name in the folder of `path` for writing `path` in steps; the caller
// creates the file.
std::filesystem::path temp_name_beside(const std::filesystem::path& path);
// Removes from `folder` the temporary files of temp_name_beside whose program is no longer
// running on this machine (a run killed in the middle of a write); returns how many.
int remove_abandoned_temporaries(const std::filesystem::path& folder);

// A file name against a Windows file mask: "*" and "?" wildcards, letter case ignored
// (Windows-1250 letters included), "*" and "*.*" match everything, and "name.*" also takes a
// name without an extension.
bool wildcard_match(std::string_view mask, std::string_view name);

// A name that stays inside the folder it is put in: no drive, no "\" or "/", not "." or
// "..", no control characters. The rule for every file name that comes from a server.
bool plain_file_name(std::string_view name);

// The system's text for errno `e`, in the user's language where the system has it.
std::string system_error_text(int e);

}  // namespace hlv
