// A run with the fiscal settings of a signed-in cashier and a receipt table to fill.
#pragma once

#include <string>
#include <vector>

#include "family/fiscal/receipt.h"
#include "support/test_env.h"

namespace hlv::test {

// The constructor fills the runtime that test_env supplies: first the fiscal settings, then a
// folder of its own below the temporary one, then the employee's number and name. A test then
// hands its receipt rows to lines() and runs the code under test against rt. All of it lives in
// the table of variables, so a test may override one setting after construction.
struct fiscal_env : test_env {
  explicit fiscal_env(datetime now = datetime{date{2026, 12, 22}, 9, 30, 0}) : test_env(now) {
    auto& v = rt.vars();
    v.set("glob_vat_a", 23.0);
    v.set("fisk_zbi", 0.0);
    v.set("fisk_il_zb", 10.0);
    v.set("fisk_line", 40.0);
    v.set("fisk_ek", false);
    v.set("pd_tppl", std::string("L"));
    // Several settings share a letter: fisk_ks23 and fisk_ks22 both give A, fisk_ksnp and
    // fisk_ksm0 both G, so a letter alone does not tell which setting it came from.
    for (auto [name, letter] : std::vector<std::pair<const char*, const char*>>{{"fisk_ks23", "A"},
                                                                                {"fisk_ks22", "A"},
                                                                                {"fisk_ks8", "B"},
                                                                                {"fisk_ks5", "C"},
                                                                                {"fisk_ks0", "D"},
                                                                                {"fisk_kszw", "E"},
                                                                                {"fisk_ksnp", "G"},
                                                                                {"fisk_ksm23", "F"},
                                                                                {"fisk_ksm22", "F"},
                                                                                {"fisk_ksm0", "G"}})
      v.set(name, std::string(letter));
    v.set("has_folder", (tmp / "user").string());
    std::filesystem::create_directories(tmp / "user");
    v.set("has_prac", 123456.0);
    v.set("has_imie", std::string("Łucja"));
    v.set("has_nazwisko", std::string("Żak"));
  }
  void lines(const std::vector<receipt_line>& l) { set_receipt_lines(rt, l); }
};

}  // namespace hlv::test
