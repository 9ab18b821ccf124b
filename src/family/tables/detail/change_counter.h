// The change counter in a table file's header (bytes 24-27), which every write to the file
// moves on. A scan looks at it before it gives each record it read ahead and again at each
// field it shows, so on a local file system the header page is mapped and a look costs a
// load instead of a system call. On any other file system (a share of the workshop network)
// a mapped page need not follow another workstation's writes, so nothing is mapped there and
// the caller reads the counter from the file. Internal to the table layer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace hlv {

class change_counter {
 public:
  change_counter() = default;
  ~change_counter();
  change_counter(const change_counter&) = delete;
  change_counter& operator=(const change_counter&) = delete;

  // Maps the header of `file` when its file system shares one page cache between every
  // program that opens it; otherwise (or failing) nothing is mapped.
  void attach(const std::filesystem::path& file);
  void detach();

  // The counter as the file holds it now; nothing when it is not mapped, or when the file
  // was cut short under the mapping (the caller then reads it from the file).
  std::optional<std::uint32_t> read() const;

 private:
  const void* page_ = nullptr;
  int slot_ = -1;
};

}  // namespace hlv
