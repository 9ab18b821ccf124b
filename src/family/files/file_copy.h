// Whole-file copies that readers see whole or not at all: the copy is written under a
// temporary name beside its target, by the kernel where it can, and renamed into place, so
// that another program or a later run finds the old file or the new one, never a part.
#pragma once

#include <filesystem>
#include <functional>

#include "family/core/result.h"
#include "family/core/runtime.h"

namespace hlv {

// The name a file is written under: an existing file whose name differs only in letter case
// is the same file on a share's and the family's systems, so that one is replaced.
std::filesystem::path target_for(const std::filesystem::path& wanted);

// How copy_whole writes its copy.
struct copy_options {
  // The temporary name, which only this caller writes at the time (a file sent under its
  // lock): a copy cut short there is replaced by the next one. Without it a fresh name
  // beside the target.
  const std::filesystem::path* temporary = nullptr;
  // Asked once the copy is whole and before it is renamed into place; a failure it gives
  // leaves the target as it was and is the copy's failure.
  std::function<result<>()> before_rename;
};

// Copies `from` over `to`; the copy is on the disk before it is renamed into place. On
// failure `to` is as it was and the temporary file is gone.
result<> copy_whole(const std::filesystem::path& from, const std::filesystem::path& to,
                    const copy_options& how = {});

// Copies `from` over `to` for a reader that reads it at once: the copy is renamed into place
// as soon as its bytes are written, and a thread beside the caller then puts it on the disk
// with its folder and only then gives it the source's modification time (settle_in_background).
// A copy that a crash caught before it was on the disk so never carries that time.
result<> copy_fetched(const runtime& rt, const std::filesystem::path& from,
                      const std::filesystem::path& to);

// Whether `copy` is already the copy of `source` that copy_fetched made: the same size and
// the source's modification time.
bool is_fetched_copy(const std::filesystem::path& source, const std::filesystem::path& copy);

// Returns once every copy that copy_fetched made in the run so far is on the disk; the
// program waits so at its end, and the run's end waits for them too.
void wait_for_fetched_copies(const runtime& rt);

}  // namespace hlv
