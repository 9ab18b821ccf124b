// Small tables for the table layer's tests, made through the layer itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "family/tables/table_registry.h"
#include "support/test_env.h"

namespace hlv::test {

// The two storage engines the table tests run on: table files, and a fresh database on the
// run's PostgreSQL server (support/pg_server.h).
enum class engine { files, server };
std::string engine_name(const ::testing::TestParamInfo<engine>& info);
// How gtest prints the parameter in the test's name.
void PrintTo(engine e, std::ostream* os);

// A test of the table layer on the engine of its parameter: make_table and other_user put
// their tables there. A test on the server is skipped when no server can be had.
class on_engine : public ::testing::TestWithParam<engine> {
 protected:
  void SetUp() override;
  void TearDown() override;
};
#define HLV_ON_BOTH_ENGINES(suite)                                                                \
  INSTANTIATE_TEST_SUITE_P(                                                                       \
      Engines, suite, ::testing::Values(::hlv::test::engine::files, ::hlv::test::engine::server), \
      ::hlv::test::engine_name)

engine current_engine();
// The family database the tables on the server belong to.
inline constexpr const char* server_db_name = "TESTY";
// Puts the server settings of the test's database in the runtime's folder (the server engine).
void use_engine(runtime& rt);
// The settings of the test's database on the server (the server engine only).
const table_server& server_settings();

// The structure of the fields text and orders; fails the test when it does not parse.
table_structure structure_of(std::string_view fields, const std::vector<order_def>& orders = {});

// Creates the table `name` in the test folder and opens it shared under its name.
table& make_table(test_env& env, std::string_view name, std::string_view fields,
                  const std::vector<order_def>& orders = {});

// Another workstation working in the same folder: a runtime of its own, so its locks are
// another user's locks.
struct other_user {
  explicit other_user(test_env& env) : rt(ui, env.clk, env.tmp.path()) {
    rt.set_family_folder(env.rt.family_folder());
    use_engine(rt);
  }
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
