#include "dialogs/worktime/admin_opc.h"

#include "dialogs/worktime/presence.h"
#include "family/core/helpers.h"
#include "family/core/number_text.h"
#include "family/tables/table_registry.h"

namespace hlv {

admin_opc::admin_opc(runtime& rt) : caption_(lob_alias) {
  if (table* t = rt.tables().find(lob_alias)) load(*t);
}

admin_opc::admin_opc(runtime&, table& t) : caption_(t.alias()) {
  load(t);
}

void admin_opc::load(table& t) {
  for (const field_def& f : t.structure().fields) columns_.push_back(f.name);
  // The caller's place in the table stays as it was.
  int order = t.order();
  long rec = t.eof() ? 0 : t.recno();
  t.set_order(0);
  t.scan([&] {
    std::vector<std::string> row;
    const record& r = t.values();
    for (std::size_t i = 0; i < r.size(); ++i)
      row.push_back(browse_text(r[i], t.structure().fields[i].decimals));
    rows_.push_back(std::move(row));
    records_.push_back(t.recno());
    return true;
  });
  t.set_order(order);
  if (rec > 0) {
    t.go_to(rec);
  } else {
    t.go_bottom();
    t.skip(1);
  }
  // Ten records before the last: with ten records that is before the first, so the first.
  current_ = rows_.size() >= 11 ? rows_.size() - 11 : 0;
}

long admin_opc::current_record() const {
  return current_ < records_.size() ? records_[current_] : 0;
}

std::string browse_text(const scalar& v, int decimals) {
  if (const std::string* s = std::get_if<std::string>(&v)) return std::string(rtrim(*s));
  if (const double* n = std::get_if<double>(&v)) return std::string(trim(str(*n, 20, decimals)));
  if (const bool* b = std::get_if<bool>(&v)) return *b ? "T" : "F";
  if (const date* d = std::get_if<date>(&v)) return dtoc(*d);
  if (const datetime* t = std::get_if<datetime>(&v)) return ttoc(*t);
  return {};
}

}  // namespace hlv
