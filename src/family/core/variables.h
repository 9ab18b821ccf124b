// The run's named variables (the family's globals: dor_i1, con_pwd, glob_sys, ...).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "family/core/value.h"

namespace hlv {

using variable_group = std::vector<std::pair<std::string, value>>;

// Names are compared without regard to letter case, as the family's code writes them both
// ways; they are kept in lower case.
class variables {
 public:
  bool has(std::string_view name) const;
  void set(std::string_view name, value v);
  // Creates the variable with `v` only when it does not exist yet.
  void create(std::string_view name, value v);
  void erase(std::string_view name);

  // The value, or an empty value when there is no such variable.
  const value& get(std::string_view name) const;
  std::string text(std::string_view name) const { return as_text(get(name)); }
  double number(std::string_view name) const { return as_number(get(name)); }
  bool logical(std::string_view name) const { return as_logical(get(name)); }
  hlv::date date(std::string_view name) const { return as_date(get(name)); }
  // Array element (1-based); throws std::out_of_range when the variable is no such array.
  scalar& cell(std::string_view name, std::size_t row, std::size_t col = 1);

  // Every name that begins with `prefix` (case ignored), in name order.
  std::vector<std::string> names_with_prefix(std::string_view prefix) const;

  // Every variable whose name begins with `prefix`, with its value; and putting exactly those
  // back, the others of the prefix removed, so that a screen can undo what it changed.
  variable_group group(std::string_view prefix) const;
  void restore_group(std::string_view prefix, const variable_group& values);

  static std::string normalize(std::string_view name);

 private:
  std::map<std::string, value, std::less<>> vars_;
};

}  // namespace hlv
