// Small tables for the table layer's tests, made through the layer itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "family/tables/table_registry.h"
#include "support/test_env.h"

namespace hlv::test {

// The structure of the fields text and orders; fails the test when it does not parse.
table_structure structure_of(std::string_view fields, const std::vector<order_def>& orders = {});

// Creates the table `name` in the test folder and opens it shared under its name.
table& make_table(test_env& env, std::string_view name, std::string_view fields,
                  const std::vector<order_def>& orders = {});

// Another workstation working in the same folder: a runtime of its own, so its locks are
// another user's locks.
struct other_user {
  explicit other_user(test_env& env) : rt(ui, env.clk, env.tmp.path()) {}
  // The table opened shared and moved to a record.
  table& open_at(std::string_view name, long rec);
  recording_port ui;
  runtime rt;
};

// Records every error the runtime's routines report while it lives.
class error_recorder {
 public:
  explicit error_recorder(runtime& rt);
  ~error_recorder();
  std::vector<int> numbers() const;
  std::vector<run_error> errors;

 private:
  runtime& rt_;
};

// The values of one text field over a scan of the table in its current order.
std::vector<std::string> column(table& t, std::string_view field);

}  // namespace hlv::test
