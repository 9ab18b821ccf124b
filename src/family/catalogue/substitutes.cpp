#include "family/catalogue/substitutes.h"

#include <string>
#include <vector>

#include "family/core/helpers.h"
#include "family/tables/table_lookup.h"
#include "family/text/letter_case.h"

namespace hlv {

namespace {

std::string part_key(std::string_view part) {
  return upper_1250(rtrim(part));
}

// Whether the result table holds the part already. The result tables are small; a scan
// does not depend on how (or whether) the caller indexed them.
bool holds(runtime& rt, std::string_view alias, const std::string& key) {
  table_lookup result(rt, alias);
  if (!result.open()) return false;
  bool found = false;
  result.get()->scan([&] {
    found = part_key(result.get()->text("kod_prod")) == key;
    return !found;
  });
  return found;
}

struct pair {
  std::string substitute;
  std::string supplier;
  double price = 0;
};

// The pairs' order 1 is by part number, either as stored or in capitals, so a part's pairs
// are looked for under every spelling of its number in letter case that the order holds:
// the spellings are followed a character at a time, and one that no key of the order begins
// with is not followed further. On an order in capitals only the capital spelling is there.
class pair_finder {
 public:
  pair_finder(runtime& rt, const std::string& key) : zamien_(rt, "zamien"), key_(key) {}

  std::vector<pair> find() {
    if (zamien_.open() && !key_.empty() && zamien_.get()->set_order(1)) {
      std::string spelling;
      follow(spelling);
    }
    return std::move(found_);
  }

 private:
  void follow(std::string& spelling) {
    const std::size_t at = spelling.size();
    if (at == key_.size()) {
      zamien_.for_each(1, spelling, [&](table& z) {
        if (part_key(z.text("kod_prod")) != key_) return;
        found_.push_back({std::string(rtrim(z.text("kod_prod_z"))),
                          std::string(rtrim(z.text("dostawca"))), z.number("cenaz")});
      });
      return;
    }
    const auto capital = upper_1250(static_cast<unsigned char>(key_[at]));
    std::string letters;
    for (int b = 0; b < 256; ++b)
      if (upper_1250(static_cast<unsigned char>(b)) == capital) letters += static_cast<char>(b);
    for (char c : letters) {
      spelling.push_back(c);
      // Where the letter has one spelling the seek would tell nothing new.
      if (letters.size() == 1 || (zamien_.get()->set_order(1) && zamien_.get()->seek(spelling)))
        follow(spelling);
      spelling.pop_back();
    }
  }

  table_lookup zamien_;
  const std::string key_;
  std::vector<pair> found_;
};

std::vector<pair> pairs_of(runtime& rt, const std::string& key) {
  return pair_finder(rt, key).find();
}

// A counter of calls in progress that counts down again however the call ends.
class depth {
 public:
  depth(runtime& rt, const char* name) : rt_(rt), name_(name) {
    rt_.vars().set(name_, rt_.vars().number(name_) + 1);
  }
  ~depth() { rt_.vars().set(name_, rt_.vars().number(name_) - 1); }
  // A copy would count down a second time when it is destroyed.
  depth(const depth&) = delete;
  depth& operator=(const depth&) = delete;
  double level() const { return rt_.vars().number(name_); }

 private:
  runtime& rt_;
  const char* name_;
};

}  // namespace

bool dod_zam(runtime& rt, std::string_view part) {
  const depth lp(rt, "glob_lp");
  if (lp.level() > 100) return false;
  const std::string key = part_key(part);
  if (holds(rt, "zmn", key)) return true;
  table* zmn = rt.tables().find("zmn");
  if (!zmn) return true;
  {
    table_lookup cnz(rt, "cnz");
    const bool found = cnz.find(2, part);
    field_values row = {{"kod_prod", std::string(rtrim(part))}};
    if (found) {
      row.emplace_back("indeks", cnz.get()->number("indeks"));
      row.emplace_back("nazwa", cnz.text("nazwa"));
    }
    if (!zmn->append(row)) return true;
  }
  // The results of the nested calls are ignored: a branch beyond the limit is cut while the others
  // go on.
  for (const pair& p : pairs_of(rt, key)) dod_zam(rt, p.substitute);
  return true;
}

void get_in_z(runtime& rt, std::string_view part) {
  const depth level(rt, "glob_level");
  if (level.level() > 10) return;
  table* tmp = rt.tables().find("zmn_tmp");
  if (!tmp) return;
  for (const pair& p : pairs_of(rt, part_key(part))) {
    // The walk goes deep first, so lev is the depth at which a part was first met. With the pairs
    // A-B, A-C and B-C taken in that order, C is entered under B at lev 2 and then skipped as A's
    // own substitute.
    if (holds(rt, "zmn_tmp", part_key(p.substitute))) continue;
    field_values row;
    {
      table_lookup cnz(rt, "cnz");
      const bool found = cnz.find(2, p.substitute);
      const bool keeps_supplier = cnz.open() && cnz.get()->field_no("dostawca") >= 0;
      row = {{"indeks", found ? cnz.get()->number("indeks") : 0.0},
             {"nazwa", found ? cnz.text("nazwa") : std::string("---")},
             {"kod_prod", p.substitute},
             {"dostawca", found && keeps_supplier ? cnz.text("dostawca") : p.supplier},
             {"cenaz", p.price},
             {"lev", level.level()},
             {"rekord", found ? static_cast<double>(cnz.get()->recno()) : 0.0}};
    }
    if (!tmp->append(row)) return;
    get_in_z(rt, p.substitute);
  }
}

}  // namespace hlv
