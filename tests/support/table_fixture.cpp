#include "support/table_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "family/core/helpers.h"
#include "support/pg_server.h"

namespace hlv::test {

namespace {
engine in_force = engine::files;
std::unique_ptr<server_database> fresh_db;
}  // namespace

std::string engine_name(const ::testing::TestParamInfo<engine>& info) {
  return info.param == engine::files ? "files" : "server";
}

void PrintTo(engine e, std::ostream* os) {
  *os << (e == engine::files ? "files" : "server");
}

engine current_engine() {
  return in_force;
}

void on_engine::SetUp() {
  in_force = GetParam();
  if (in_force != engine::server) return;
  HLV_NEED_TABLE_SERVER(srv);
  fresh_db = std::make_unique<server_database>(*srv);
  ASSERT_TRUE(fresh_db->ok()) << "cannot create a database on the test server";
}

void on_engine::TearDown() {
  fresh_db.reset();
  in_force = engine::files;
}

const table_server& server_settings() {
  if (!fresh_db) throw std::runtime_error("not on the server engine");
  return fresh_db->settings();
}

void use_engine(runtime& rt) {
  if (in_force != engine::server || !fresh_db || has_table_server(rt, server_db_name)) return;
  if (!save_table_server(rt, server_db_name, fresh_db->settings()))
    throw std::runtime_error("cannot write the server settings");
}

table_structure structure_of(std::string_view fields, const std::vector<order_def>& orders) {
  auto s = make_structure(fields, orders);
  if (!s) {
    ADD_FAILURE() << s.error().message;
    throw std::runtime_error(s.error().message);
  }
  return *s;
}

table& make_table(test_env& env, std::string_view name, std::string_view fields,
                  const std::vector<order_def>& orders) {
  use_engine(env.rt);
  std::string_view db = in_force == engine::server ? server_db_name : "";
  if (!create_table(env.rt, name, structure_of(fields, orders), db))
    throw std::runtime_error("create_table " + std::string(name));
  table* t = env.rt.tables().open(name, {});
  if (!t) throw std::runtime_error("open " + std::string(name));
  return *t;
}

table& other_user::open_at(std::string_view name, long rec) {
  table* t = rt.tables().open(name, {});
  if (!t || !t->go_to(rec)) throw std::runtime_error("other user: open " + std::string(name));
  return *t;
}

error_recorder::error_recorder(runtime& rt) : rt_(rt) {
  rt_.set_error_handler([this](const run_error& e) {
    errors.push_back(e);
    return error_reaction::resume;
  });
}

error_recorder::~error_recorder() {
  rt_.set_error_handler({});
}

std::vector<int> error_recorder::numbers() const {
  std::vector<int> out;
  for (const auto& e : errors) out.push_back(e.number);
  return out;
}

std::vector<std::string> column(table& t, std::string_view field) {
  std::vector<std::string> out;
  t.scan([&] {
    out.emplace_back(rtrim(t.text(field)));
    return true;
  });
  return out;
}

}  // namespace hlv::test
