#include "support/table_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "family/core/helpers.h"

namespace hlv::test {

table_structure structure_of(std::string_view fields, const std::vector<order_def>& orders) {
  table_structure s;
  std::string why;
  if (!make_structure(fields, orders, s, &why)) {
    ADD_FAILURE() << why;
    throw std::runtime_error(why);
  }
  return s;
}

table& make_table(test_env& env, std::string_view name, std::string_view fields,
                  const std::vector<order_def>& orders) {
  if (!create_table(env.rt, name, structure_of(fields, orders)))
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
