/*
 * Sends three lines from company_lines and a closing line of printer codes through ldr, counting
 * just the three in ll.
 */
#include "family/fiscal/firm_nagl.h"

#include "family/print/text_printer.h"
#include "family/program/installation.h"

namespace hlv {

void firm_nagl(runtime& rt) {
  auto& v = rt.vars();
  auto lines = company_lines(rt);
  ldr(rt, v.text("nlq1") + v.text("p5") + lines[0] + v.text("p10"));
  ldr(rt, lines[1]);
  ldr(rt, lines[2]);
  v.set("ll", v.number("ll") + 3);
  ldr(rt, v.text("nlq0") + v.text("n0") + v.text("p10"));
}

}  // namespace hlv
