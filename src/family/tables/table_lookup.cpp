/*
 * Keeps the caller's view of a table while a lookup moves it about. The constructor notes the
 * selected area, the order and the record, the searches then move the table freely, and the
 * destructor puts all three back.
 */
#include "family/tables/table_lookup.h"

#include "family/core/helpers.h"

namespace hlv {

namespace {

// For the key "AB" an index key "AB  " matches and "ABC" does not.
bool key_is(const table& t, std::string_view key) {
  const std::string& k = t.key();
  return k.starts_with(key) && k.find_first_not_of(' ', key.size()) == std::string::npos;
}

}  // namespace

table_lookup::table_lookup(runtime& rt, std::string_view alias)
    : reg_(rt.tables()), selected_(reg_.current_area()), alias_(alias), table_(reg_.find(alias)) {
  if (!table_) return;
  order_ = table_->order();
  rec_ = table_->eof() ? 0 : table_->recno();
}

table_lookup::~table_lookup() {
  // Looked up again: the error handler may have closed the table meanwhile.
  if (table* t = table_ ? reg_.find(alias_) : nullptr) {
    // The order goes back first, so that the end of the table is then reached in the caller's
    // order.
    if (t->order() != order_) t->set_order(order_);
    if (rec_ == 0) {
      if (t->go_bottom()) t->skip();
    } else if (t->eof() || t->recno() != rec_) {
      t->go_to(rec_);
    }
  }
  reg_.select(selected_);
}

bool table_lookup::find(int order, std::string_view key) {
  key = rtrim(key);
  if (!table_ || key.empty() || !table_->set_order(order)) return false;
  return table_->seek(key) && key_is(*table_, key);
}

void table_lookup::for_each(int order, std::string_view key,
                            const std::function<void(table&)>& body) {
  if (!find(order, key)) return;
  key = rtrim(key);
  while (!table_->eof() && key_is(*table_, key)) {
    const long rec = table_->recno();
    body(*table_);
    // The body moved the table: order and record are restored, because the skip below steps from
    // the current record.
    if (table_->eof() || table_->recno() != rec) {
      if (!table_->set_order(order) || !table_->go_to(rec)) return;
    }
    if (!table_->skip()) return;
  }
}

std::string table_lookup::text(std::string_view field) const {
  // Needs an open table; check open() or a successful find first.
  return std::string(rtrim(table_->text(field)));
}

}  // namespace hlv
