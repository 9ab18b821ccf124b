#include "family/contractors/keyed_lookup.h"

namespace hlv {

keyed_lookup::keyed_lookup(runtime& rt, std::string_view alias)
    : reg_(rt.tables()), selected_(reg_.current_area()), alias_(alias), table_(reg_.find(alias)) {
  if (table_) order_ = table_->order();
}

keyed_lookup::~keyed_lookup() {
  // Looked up again: the error handler may have closed the table meanwhile.
  if (table* t = table_ ? reg_.find(alias_) : nullptr; t && t->order() != order_)
    t->set_order(order_);
  reg_.select(selected_);
}

bool keyed_lookup::find(std::string_view key) {
  if (!table_ || !table_->set_order(1)) return false;
  return table_->seek(key);
}

}  // namespace hlv
