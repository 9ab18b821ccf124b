// The module's supplier table as the host programs open it for the register, and the removal
// they put behind its button.
#include "dialogs/contractors/supplier_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dialogs/contractors/dostawcy.h"
#include "family/core/helpers.h"
#include "family/core/number_text.h"
#include "family/tables/table_access.h"
#include "family/tables/table_registry.h"
#include "support/message_matcher.h"
#include "support/test_env.h"

namespace hlv {
namespace {

using ::testing::ElementsAre;

// Tests the supplier table as a host program uses it: create_dst makes it, open_dst opens it
// beside whatever the caller has open, and toggle_removed serves as the register's removal action.
// A second runtime on the same folder plays another workstation, which first fills the table and
// later reads back what the register wrote. The last test gives open_dst a table of the right name
// but with too few fields.
struct module_env : test::test_env {
  module_env() {
    rt.vars().set("glob_sys", std::string("SKL"));
    create_table_access_globals(rt);
    rt.vars().set("glob_open", std::string("SELECT"));
  }
  // Another workstation's program on the same folder.
  struct other {
    // Shares the clock and both folders with the first program but has its own messages and open
    // tables. The port ui is declared before rt, which is built on it.
    explicit other(module_env& e) : rt(ui, e.clk, e.tmp.path()) {
      rt.set_family_folder(e.rt.family_folder());
    }
    recording_port ui;
    runtime rt;
  };
};

TEST(SupplierTable, OpensBesideTheCallersTableAndTheRemovalTurnsBothWays) {
  module_env env;
  ASSERT_TRUE(create_dst(env.rt, "SKL"));
  {
    module_env::other o(env);
    table* t = o.rt.tables().open(dst_name, {});
    ASSERT_NE(t, nullptr);
    // Appended out of code order, so the sorted list further down cannot come from record order.
    for (double kod : {17.0, 3.0, 1204.0})
      ASSERT_TRUE(t->append({{"kod", kod}, {"nazwa_1", "Dostawca " + str(kod, 4)}}));
  }
  auto other_table = make_structure("x N(3)", {});
  ASSERT_TRUE(other_table);
  ASSERT_TRUE(create_table(env.rt, "pozycje", *other_table));
  ASSERT_NE(env.rt.tables().open("pozycje", {}), nullptr);
  // The caller's work area is noted here, since open_dst must leave it selected.
  const int callers = env.rt.tables().current_area();

  table* dst = open_dst(env.rt);
  ASSERT_NE(dst, nullptr);
  EXPECT_EQ(env.rt.tables().current_area(), callers);
  EXPECT_TRUE(env.rt.tables().used("pozycje"));
  EXPECT_EQ(open_dst(env.rt), dst);  // open already: the same table

  supplier_register r(env.rt, [](runtime& rt) { toggle_removed(rt); });
  r.open();
  std::vector<std::string> codes;
  for (const auto& row : r.grid1()) codes.push_back(row.kod);
  EXPECT_THAT(codes, ElementsAre("     3", "    17", "  1204"));  // by code

  // Row 1 of the list is code 17, which was appended first; that is why the other workstation
  // looks at record 1.
  r.select_row(1);
  r.press_removal();
  EXPECT_EQ(r.removal_caption(), "Przywróć");
  EXPECT_FALSE(dst->record_locked());  // the record's lock given back
  {
    // Written to the file.
    module_env::other o(env);
    table* t = o.rt.tables().open(dst_name, {});
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->go_to(1));
    EXPECT_EQ(t->text("stat_acc"), "A");
  }
  r.press_removal();
  EXPECT_EQ(r.removal_caption(), "Usuń");
  EXPECT_EQ(dst->text("stat_acc"), " ");
  EXPECT_EQ(dst->number("kod"), 17);
}

TEST(SupplierTable, ATableOfThatNameWithoutTheRegistersFieldsIsNotOpened) {
  module_env env;
  ASSERT_TRUE(create_database(env.rt, "SKL"));
  auto s = make_structure("kod N(6), nazwa C(20)", {{"kod", "STR(kod,6)"}});
  ASSERT_TRUE(s);
  ASSERT_TRUE(create_table(env.rt, dst_name, *s, "SKL"));
  EXPECT_EQ(open_dst(env.rt), nullptr);
  // A table turned down for its fields must not stay open under the alias, or dostawcy below would
  // find it.
  EXPECT_FALSE(env.rt.tables().used(dst_alias));

  struct no_screens : supplier_screens {
    void open_dostawcy(supplier_register&) override { ++opened; }
    int opened = 0;
  } screens;
  dostawcy(env.rt, screens);
  EXPECT_EQ(screens.opened, 0);
  ASSERT_FALSE(env.ui.messages().empty());
  EXPECT_THAT(env.ui.messages().back(),
              test::is_message({.text = "Kartoteka dostawców: tabela DST nie jest otwarta."}));
}

}  // namespace
}  // namespace hlv
