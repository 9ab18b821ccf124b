// A lookup by the first order of a table that leaves the caller's view as it was: the work
// area selected before is selected again and the table's order is put back. The record found
// stays current.
#pragma once

#include <string>
#include <string_view>

#include "family/core/runtime.h"
#include "family/tables/table_registry.h"

namespace hlv {

class keyed_lookup {
 public:
  // The table of `alias`, if open.
  keyed_lookup(runtime& rt, std::string_view alias);
  ~keyed_lookup();
  keyed_lookup(const keyed_lookup&) = delete;
  keyed_lookup& operator=(const keyed_lookup&) = delete;

  table* get() const { return table_; }
  // Whether a record's key in order 1 begins with `key`; it is then current.
  bool find(std::string_view key);

 private:
  table_registry& reg_;
  int selected_;
  std::string alias_;
  table* table_;
  int order_ = 0;
};

}  // namespace hlv
