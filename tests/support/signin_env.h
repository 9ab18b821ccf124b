// A module's working folder with its user table: the module code, the table globals and a
// few users, written through the table layer.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "dialogs/signin/user_table.h"
#include "family/core/helpers.h"
#include "family/tables/table_access.h"
#include "family/tables/table_registry.h"
#include "support/test_env.h"

namespace hlv::test {

struct user_row {
  std::string kod, imie, nazwisko, pasword, acc_mod;
};

struct signin_env : test_env {
  explicit signin_env(std::string module = "WKS") {
    rt.vars().set("glob_sys", module);
    create_table_access_globals(rt);
    rt.vars().set("glob_open", std::string("SELECT"));
    EXPECT_TRUE(create_kody(rt, module));
  }
  // Appends users through a table of its own, closed again, as another program would.
  void add(const std::vector<user_row>& users) {
    other_rt o(*this);
    table* t = o.rt.tables().open(kody_name, {});
    ASSERT_NE(t, nullptr);
    for (const auto& u : users)
      ASSERT_TRUE(t->append({{"kod", u.kod},
                             {"imie", u.imie},
                             {"nazwisko", u.nazwisko},
                             {"pasword", u.pasword},
                             {"acc_mod", u.acc_mod}}));
  }
  // A field of a user as the file now holds it, read by another program.
  std::string stored(std::string_view kod, std::string_view field) {
    other_rt o(*this);
    table* t = o.rt.tables().open(kody_name, {});
    if (!t || !find_user(*t, kod)) return "<none>";
    const scalar& v = t->get(field);
    if (const double* n = std::get_if<double>(&v)) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%g", *n);
      return buf;
    }
    return std::string(rtrim(as_text(v)));
  }
  datetime stored_login(std::string_view kod) {
    other_rt o(*this);
    table* t = o.rt.tables().open(kody_name, {});
    if (!t || !find_user(*t, kod)) return {};
    return t->datetime("log_in");
  }
  struct other_rt {
    explicit other_rt(signin_env& e) : rt(ui, e.clk, e.tmp.path()) {
      rt.set_family_folder(e.rt.family_folder());
    }
    recording_port ui;
    runtime rt;
  };
};

}  // namespace hlv::test
