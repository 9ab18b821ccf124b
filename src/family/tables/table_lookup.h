// A look into a table by one of its orders that leaves the caller's view as it was: when the
// lookup ends, the table is back on its record (or at its end) in its order, and the work
// area selected before is selected again. The family's lookup routines promise that to their
// callers.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "family/core/runtime.h"
#include "family/tables/table_registry.h"

namespace hlv {

class table_lookup {
 public:
  // The table of `alias`, if open.
  table_lookup(runtime& rt, std::string_view alias);
  ~table_lookup();
  table_lookup(const table_lookup&) = delete;
  table_lookup& operator=(const table_lookup&) = delete;

  table* get() const { return table_; }
  bool open() const { return table_ != nullptr; }

  // The first record whose key in `order` is `key` exactly: the key, then blanks or nothing
  // (a plain seek would also take a longer key that merely begins with it). It is then
  // current. Trailing blanks of `key` do not count; an empty key finds nothing.
  bool find(int order, std::string_view key);
  // Calls `body` for every record with that key, in the order, with the record current; the
  // body may move the table, which returns to the record before going on.
  void for_each(int order, std::string_view key, const std::function<void(table&)>& body);

  // A text field of the current record without its trailing blanks.
  std::string text(std::string_view field) const;

 private:
  table_registry& reg_;
  int selected_;
  std::string alias_;
  table* table_;
  int order_ = 0;
  long rec_ = 0;  // 0: at the end
};

}  // namespace hlv
