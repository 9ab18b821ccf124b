/*
 * Collects a table's field names and record numbers once, when the object is built, and fetches a
 * row's fields only when that row is asked for. The table is shared through the registry, so both
 * steps move it under a keep_place, which restores its order and position. Rows are found by alias
 * at each read, so a table closed meanwhile gives blank ones.
 */
#include "dialogs/worktime/admin_opc.h"

#include "family/core/helpers.h"
#include "family/core/number_text.h"
#include "family/tables/table_registry.h"

namespace hlv {

namespace {

// Puts the table back on the record (or at the end) where the caller left it.
class keep_place {
 public:
  // Record 0 stands for a table left at its end.
  explicit keep_place(table& t) : t_(t), order_(t.order()), rec_(t.eof() ? 0 : t.recno()) {}
  ~keep_place() {
    t_.set_order(order_);
    if (rec_ > 0) {
      t_.go_to(rec_);
    } else {
      t_.go_bottom();
      t_.skip(1);
    }
  }
  keep_place(const keep_place&) = delete;
  keep_place& operator=(const keep_place&) = delete;

 private:
  table& t_;
  int order_;
  long rec_;
};

}  // namespace

admin_opc::admin_opc(runtime& rt, std::string alias) : rt_(rt), alias_(std::move(alias)) {
  table* t = rt_.tables().find(alias_);
  if (!t) return;
  for (const field_def& f : t->structure().fields) columns_.push_back(f.name);
  keep_place keep(*t);
  t->set_order(0);
  // Row indexes count positions in this list: 25 records open on row 14, ten before row 24.
  t->scan([&] {
    records_.push_back(t->recno());
    return true;
  });
  // Ten records before the last: with ten records that is before the first, so the first.
  current_ = records_.size() >= 11 ? records_.size() - 11 : 0;
}

const std::vector<std::string>& admin_opc::row(std::size_t i) {
  if (i == cached_) return cached_row_;
  cached_row_.assign(columns_.size(), std::string());
  // Noted before the read, so an unreadable row is cached as blank too and not retried until
  // another row is asked for.
  cached_ = i;
  table* t = rt_.tables().find(alias_);
  if (!t || i >= records_.size()) return cached_row_;
  keep_place keep(*t);
  if (!t->go_to(records_[i]) || t->eof()) return cached_row_;
  const record& r = t->values();
  for (std::size_t c = 0; c < r.size() && c < cached_row_.size(); ++c)
    cached_row_[c] = browse_text(r[c], t->structure().fields[c].decimals);
  return cached_row_;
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
