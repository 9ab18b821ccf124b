/*
 * Checks the header with the company lines that firm_nagl appends to glob_line, together with the
 * line counter it moves on.
 */
#include "family/fiscal/firm_nagl.h"

#include <gtest/gtest.h>

#include "family/print/control_texts.h"
#include "family/program/installation.h"
#include "support/test_env.h"

namespace hlv {
namespace {

TEST(FirmNagl, HeaderLinesBetweenThePrintersWideAndNormalPrint) {
  test::test_env env;
  auto& v = env.rt.vars();
  v.set("pri_prt", std::string("E"));
  set_control_texts(v);
  set_company_lines(env.rt, {"Auto-Serwis Łąka", "ul. Polna 1", "00-001 Warszawa"});
  v.set("fisk_ek", true);
  v.set("pd_tppl", std::string("N"));
  v.set("glob_line", std::string());
  v.set("ll", 5.0);
  firm_nagl(env.rt);
  // Only the first company line stands between the wide print p5 and the normal p10. Łąka is
  // printed as Laka because pd_tppl is N.
  const std::string p5 = "\x12\x1bP\x1bW1", p10 = "\x12\x1bP\x1bW0";
  EXPECT_EQ(v.text("glob_line"),
            "\x1bx1\x1b"
            "E" +
                p5 + "Auto-Serwis Laka" + p10 + "\r\n" + "ul. Polna 1\r\n00-001 Warszawa\r\n" +
                "\x1bx0\x1b"
                "F" +
                "\x1b"
                "F\x1bH" +
                p10 + "\r\n");
  // Three company lines move the counter from 5 to 8.
  EXPECT_EQ(v.number("ll"), 8);
}

}  // namespace
}  // namespace hlv
