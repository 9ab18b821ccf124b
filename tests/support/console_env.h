// A module's working folder for the console's tests: a database with one customer table,
// the table globals, and (when asked) the console access phrase in HLV_INST.MEM.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/console/comm_line.h"
#include "dialogs/signin/get_user.h"
#include "dialogs/signin/password.h"
#include "family/core/helpers.h"
#include "family/files/mem_file.h"
#include "family/tables/table_access.h"
#include "family/tables/table_registry.h"
#include "support/table_fixture.h"
#include "support/test_env.h"

namespace hlv::test {

struct console_env : test_env {
  console_env() {
    rt.vars().set("glob_sys", std::string("WKS"));
    create_table_access_globals(rt);
    rt.vars().set("glob_open", std::string("NOSELECT"));
    table_structure s =
        structure_of("kod C(4), imie C(20), kasa N(8,2), od D", {{"kod", "UPPER(kod)"}});
    EXPECT_TRUE(create_database(rt, "WKS"));
    EXPECT_TRUE(create_table(rt, "klienci", s, "WKS"));
    table* t = rt.tables().open("klienci", {});
    EXPECT_NE(t, nullptr);
    EXPECT_TRUE(t->append({{"kod", std::string("0001")}, {"imie", std::string("Jan")}}));
    EXPECT_TRUE(t->append({{"kod", std::string("0002")}, {"imie", std::string("Ewa")}}));
    rt.tables().close_all();
  }
  // The installation's access phrase, as an installer writes it.
  void set_phrase(const std::string& phrase) {
    auto hash = hash_password(phrase);
    ASSERT_TRUE(hash);
    ASSERT_TRUE(save_mem_values(
        rt, "HLV_INST.MEM",
        {{"inst_konsola", *hash}, {"inst_kon_dl", static_cast<double>(phrase.size())}}));
  }
  // A field of a customer as the file now holds it, read by another program.
  std::string stored(std::string_view kod, std::string_view field) {
    other_user o(*this);
    table* t = o.rt.tables().open("klienci", {});
    if (!t) return "<none>";
    t->set_order("kod");
    if (!t->seek(kod)) return "<none>";
    const scalar& v = t->get(field);
    if (const auto* d = std::get_if<date>(&v)) return dtoc(*d);
    return std::string(rtrim(as_text(v)));
  }
};

// The sign-in's windows as a test scripts them.
struct scripted_signin : signin_screens {
  std::function<void(tak_nie&)> on_tak_nie = [](tak_nie& d) { d.cancel(); };
  int asked = 0;
  void open_get_user(get_user&) override {}
  void open_tak_nie(tak_nie& d) override {
    ++asked;
    on_tak_nie(d);
  }
  void open_short_info(short_info&) override {}
  void open_hist_zam(hist_zam&) override {}
  // Types each text in turn and presses "Gotowe"; cancels when the texts run out.
  void type(std::vector<std::string> texts) {
    on_tak_nie = [texts](tak_nie& d) {
      for (const auto& t : texts) {
        d.set_typed(t);
        d.done();
        if (d.closed()) return;
      }
      d.cancel();
    };
  }
};

}  // namespace hlv::test
