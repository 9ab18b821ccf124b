/*
 * Implements a cursor over one table file: the current record with its number, key and values, the
 * order, the filter and the flags for both ends. Moves and writes run inside attempt(), which
 * hands failures to the registry's handler and may run them again. What was read arrives in a
 * table_row, which show() makes the current record, and move_to_accepted() passes over records
 * that the filter refuses. Scans go through visit() instead, which reads a stream and follows the
 * table wherever the caller's body moves it. Field reads call follow_others() first, so they see
 * changes made by others.
 */
#include "family/tables/table.h"

#include <algorithm>

#include "family/tables/table_errors.h"
#include "family/tables/table_registry.h"

namespace hlv {

namespace {

// How often the handler's "retry" runs an operation again before it counts as failed.
constexpr int max_retries = 10;

const scalar& empty_scalar() {
  static const scalar none;
  return none;
}

}  // namespace

table::table(table_registry& reg, int area, std::string alias, std::shared_ptr<table_file> file)
    : reg_(&reg), area_(area), alias_(std::move(alias)), file_(std::move(file)) {
  values_ = blank_record(file_->structure());
}

table::~table() = default;

void table::close() {
  if (closed_) return;
  // file_ stays set after closing, so this flag is what attempt(), the locks and a running visit()
  // go by.
  closed_ = true;
  // The last view of a file in this program closes it, giving up its locks at once.
  if (!reg_->shared_file(file_->path()) || file_->in_memory()) file_->close();
}

void table::report(failure err) const {
  reg_->raise(err, "table", alias_);
}

// Gives back the operation's own answer, where false means something like no such record. An error
// numbered 0 fails without being raised; others are raised, and with ten retries an operation runs
// eleven times at most.
bool table::attempt(const char* routine, std::string_view what, table_op op) {
  table_registry::busy hold(*reg_);
  for (int tries = 0;; ++tries) {
    if (closed_) return false;
    result<bool> r = op();
    if (r) return *r;
    if (r.error().number == 0) return false;
    if (reg_->raise(r.error(), routine, std::string(what) + " (" + alias_ + ")") !=
            error_reaction::retry ||
        tries >= max_retries)
      return false;
  }
}

// Afterwards `r` holds the previous record's key and values, so a caller that still needs its own
// must copy them first.
void table::show(table_row&& r) {
  rec_ = r.rec;
  version_ = r.version;
  // Swapped rather than moved: the row's storage then serves the next read.
  key_.swap(r.key);
  values_.swap(r.values);
  eof_ = bof_ = false;
}

void table::show_end() {
  rec_ = 0;
  key_.clear();
  values_ = blank_record(structure());
  eof_ = true;
}

bool table::accept() {
  return !filter_ || filter_(*this);
}

void table::follow_others() const {
  if (eof_ || closed_ || file_->in_memory() || file_->exclusive()) return;
  std::uint64_t now = file_->version();
  // An unknown version cannot prove the record unchanged, so it is read again each time.
  if (now == version_ && now != unknown_version) return;
  table_row r;
  // A failure here shows the record as read; the next move reports it.
  if (auto found = file_->reread(rec_, order_, r); !found || !*found) return;
  key_.swap(r.key);
  values_.swap(r.values);
  version_ = r.version;
}

// Steps on from a record already read until the filter accepts one. On false the table may stand
// on a refused record, which the caller has to put right.
result<bool> table::move_to_accepted(table_file::nav dir, result<bool> found, table_row& r) {
  while (found && *found) {
    long rec = r.rec;
    // Copied because show() swaps the key away and field reads in the filter may refresh key_; the
    // next step must start from the place that was read.
    std::string key = r.key;
    show(std::move(r));
    if (accept()) return true;
    found = file_->read(dir, order_, key, rec, r);
  }
  return found;
}

long table::recno() {
  if (!eof_) return rec_;
  return reccount() + 1;
}

long table::reccount() {
  long n = 0;
  attempt("reccount", "RECCOUNT()", [&]() -> result<bool> {
    auto r = file_->record_count();
    if (!r) return std::move(r).error();
    n = *r;
    return true;
  });
  return std::max(n, 0L);
}

long table::count() {
  long n = 0;
  if (!filter_) {
    attempt("count", "COUNT", [&]() -> result<bool> {
      auto r = file_->live_count();
      if (!r) return std::move(r).error();
      n = *r;
      return true;
    });
    return std::max(n, 0L);
  }
  // scan() moves this same table, so its place is kept aside and put back; otherwise counting
  // would leave it at the end.
  long rec = rec_;
  std::string key = key_;
  record values = values_;
  bool eof = eof_, bof = bof_;
  scan([&] {
    ++n;
    return true;
  });
  rec_ = rec;
  key_ = std::move(key);
  values_ = std::move(values);
  eof_ = eof;
  bof_ = bof;
  return n;
}

// Records refused by the filter are passed inwards from the chosen end. When none is accepted both
// flags are set, which marks a table with nothing to show.
bool table::go_end(bool top) {
  return attempt(top ? "go_top" : "go_bottom", top ? "GO TOP" : "GO BOTTOM", [&]() -> result<bool> {
    table_row r;
    auto f = file_->read(top ? table_file::nav::first : table_file::nav::last, order_, {}, 0, r);
    if (!f) return f;
    auto m = move_to_accepted(top ? table_file::nav::next : table_file::nav::prev, f, r);
    if (!m || !*m) {
      show_end();
      bof_ = true;
    }
    return m;
  });
}

bool table::go_to(long rec) {
  return attempt("go_to", "GO", [&]() -> result<bool> {
    auto n = file_->record_count();
    if (!n) return std::move(n).error();
    if (rec < 1 || rec > *n)
      return failure{
          table_err::record_out_of_range,
          "Rekord " + std::to_string(rec) + " jest poza zakresem tabeli " + alias_ + "."};
    table_row r;
    auto f = file_->read(table_file::nav::by_rec, order_, {}, rec, r);
    if (!f) return f;
    // A number within range can still have no live record; that is an answer of false, not an
    // error.
    if (!*f) {
      show_end();
      return false;
    }
    show(std::move(r));
    return true;
  });
}

bool table::skip(long n) {
  return attempt("skip", "SKIP", [&]() -> result<bool> {
    table_row r;
    // Skipping by 0 reads the current record again; if it has gone, the table moves to its end.
    if (n == 0) {
      if (eof_) return false;
      auto f = file_->read(table_file::nav::by_rec, order_, {}, rec_, r);
      if (!f) return f;
      if (!*f)
        show_end();
      else
        show(std::move(r));
      return f;
    }
    auto dir = n > 0 ? table_file::nav::next : table_file::nav::prev;
    for (long step = 0; step < (n > 0 ? n : -n); ++step) {
      if (n > 0 && eof_) return false;
      // Going back from the end starts with the last record itself, so skip(-1) there shows it.
      result<bool> f = n < 0 && eof_ ? file_->read(table_file::nav::last, order_, {}, 0, r)
                                     : file_->read(dir, order_, key_, rec_, r);
      if (!f) return f;
      // The record to come back to when nothing lies before this one.
      long from = rec_;
      std::string from_key = key_;
      record from_values = values_;
      bool at_end = eof_;
      auto m = move_to_accepted(dir, f, r);
      if (!m) return m;
      if (*m) continue;
      // Forward, the table passes to its end. Backward, it returns to the record it came from with
      // bof_ set, or, if it began at the end, has no record to show.
      if (n > 0) {
        show_end();
      } else if (at_end) {
        show_end();
        bof_ = true;
      } else {
        rec_ = from;
        key_ = std::move(from_key);
        values_ = std::move(from_values);
        eof_ = false;
        bof_ = true;
      }
      return false;
    }
    return true;
  });
}

bool table::seek(std::string_view key) {
  return attempt("seek", "SEEK", [&]() -> result<bool> {
    found_ = false;
    if (order_ == 0)
      return failure{table_err::no_order, "Tabela " + alias_ + " nie ma ustawionego porządku."};
    table_row r;
    std::string k(key);
    auto f = file_->read(table_file::nav::seek, order_, k, 0, r);
    if (!f) return f;
    // Passing over refused records can lead beyond the wanted key, so the key is compared only
    // afterwards.
    auto m = move_to_accepted(table_file::nav::next, f, r);
    if (!m) return m;
    // A prefix is enough: "KOW" finds "KOWAL", while landing on "KOZAK" counts as not found.
    if (*m && key_.compare(0, k.size(), k) == 0) {
      found_ = true;
      return true;
    }
    show_end();
    return false;
  });
}

std::string table::order_name() const {
  return order_ > 0 ? structure().orders[static_cast<std::size_t>(order_ - 1)].name : std::string();
}

// Orders count from 1 and 0 means none. The table stays on its record.
bool table::set_order(int n) {
  return attempt("set_order", "SET ORDER TO", [&]() -> result<bool> {
    if (n < 0 || n > static_cast<int>(structure().orders.size()))
      return failure{table_err::tag_missing,
                     "Tabela " + alias_ + " nie ma porządku nr " + std::to_string(n) + "."};
    order_ = n;
    // The next move starts from key_, so it has to be the current record's key in the new order.
    key_ = (n > 0 && !eof_) ? file_->key(n).eval(values_) : std::string();
    return true;
  });
}

bool table::set_order(std::string_view name) {
  int i = structure().order_index(name);
  if (i < 0) {
    failure err{table_err::tag_missing,
                "Tabela " + alias_ + " nie ma porządku " + std::string(name) + "."};
    table_registry::busy hold(*reg_);
    reg_->raise(err, "set_order", "SET ORDER TO " + std::string(name) + " (" + alias_ + ")");
    return false;
  }
  return set_order(i + 1);
}

int table::field_no(std::string_view name) const {
  return structure().field_index(name);
}

const scalar& table::get(std::string_view field) const {
  int i = field_no(field);
  if (i < 0) {
    table_registry::busy hold(*reg_);
    report({table_err::field_missing,
            "Pole '" + std::string(field) + "' nie istnieje w tabeli " + alias_ + "."});
    return empty_scalar();
  }
  return get(i);
}

// The reference points into values_, which a later move or field read may replace, so copy the
// value to keep it.
const scalar& table::get(int i) const {
  follow_others();
  if (i < 0 || static_cast<std::size_t>(i) >= values_.size()) return empty_scalar();
  return values_[static_cast<std::size_t>(i)];
}

hlv::date table::date(std::string_view field) const {
  const scalar& v = get(field);
  if (auto d = std::get_if<hlv::date>(&v)) return *d;
  if (auto t = std::get_if<hlv::datetime>(&v)) return t->day();
  return {};
}

hlv::datetime table::datetime(std::string_view field) const {
  const scalar& v = get(field);
  if (auto t = std::get_if<hlv::datetime>(&v)) return *t;
  return {};
}

// Checks the whole set before anything is written, so one unknown field or unfit value leaves the
// record as it was.
result<std::vector<std::pair<int, scalar>>> table::fit_changes(const field_values& in) const {
  std::vector<std::pair<int, scalar>> out;
  for (const auto& [name, v] : in) {
    int i = field_no(name);
    if (i < 0)
      return failure{table_err::field_missing,
                     "Pole '" + name + "' nie istnieje w tabeli " + alias_ + "."};
    scalar fitted = v;
    switch (fit_value(structure().fields[static_cast<std::size_t>(i)], fitted)) {
      case fit::ok:
        break;
      case fit::overflow:
        return failure{table_err::numeric_overflow, "Przepełnienie pola numerycznego " + name +
                                                        " tabeli " + alias_ +
                                                        " - wartość nie została zapisana."};
      case fit::mismatch:
        return failure{table_err::type_mismatch,
                       "Niezgodny typ danych pola " + name + " tabeli " + alias_ + "."};
    }
    out.emplace_back(i, std::move(fitted));
  }
  return out;
}

bool table::replace(std::string_view field, scalar v) {
  return replace(field_values{{std::string(field), std::move(v)}});
}

bool table::replace(const field_values& values) {
  if (eof_) return false;
  return attempt("replace", "REPLACE", [&]() -> result<bool> {
    auto changes = fit_changes(values);
    if (!changes) return std::move(changes).error();
    table_row r;
    // The current record is taken from the row update() gives back, so a changed key field also
    // moves the table to its new place in the order.
    if (auto u = file_->update(rec_, *changes, order_, r); !u) return std::move(u).error();
    show(std::move(r));
    return true;
  });
}

bool table::append_blank() {
  return append({});
}

bool table::append(const field_values& values) {
  return attempt("append", "APPEND BLANK", [&]() -> result<bool> {
    auto changes = fit_changes(values);
    if (!changes) return std::move(changes).error();
    record r = blank_record(structure());
    for (auto& [i, v] : *changes) r[static_cast<std::size_t>(i)] = std::move(v);
    auto first = file_->append({r});
    if (!first) return std::move(first).error();
    table_row row;
    row.rec = *first;
    // append() gives back only the number, so the key is worked out here for the next move.
    row.key = order_ > 0 ? file_->key(order_).eval(r) : std::string();
    row.values = std::move(r);
    show(std::move(row));
    return true;
  });
}

// The table stays on the deleted record, its values still readable, until it is moved.
bool table::delete_record() {
  if (eof_) return false;
  return attempt("delete_record", "DELETE", [&]() -> result<bool> {
    if (auto r = file_->mark_deleted(rec_); !r) return std::move(r).error();
    return true;
  });
}

result<> table::held_alone() const {
  if (file_->exclusive() || file_->in_memory()) return ok();
  return failure{table_err::must_be_exclusive,
                 "Tabela " + alias_ + " musi być otwarta na wyłączność."};
}

bool table::pack() {
  return attempt("pack", "PACK", [&]() -> result<bool> {
    if (auto r = held_alone(); !r) return std::move(r).error();
    if (auto r = file_->pack(); !r) return std::move(r).error();
    table_row r;
    auto f = file_->read(table_file::nav::first, order_, {}, 0, r);
    if (!f) return f;
    if (*f)
      show(std::move(r));
    else
      show_end();
    return true;
  });
}

bool table::zap() {
  return attempt("zap", "ZAP", [&]() -> result<bool> {
    if (auto r = held_alone(); !r) return std::move(r).error();
    if (auto r = file_->zap(); !r) return std::move(r).error();
    show_end();
    bof_ = true;
    return true;
  });
}

// Goes past attempt(), so a lock held elsewhere gives false without raising an error and the
// caller may try again.
bool table::lock_record() {
  if (eof_ || closed_) return false;
  return file_->lock_record(rec_);
}

bool table::lock_table() {
  if (closed_) return false;
  return file_->lock_table();
}

bool table::record_locked() const {
  return !eof_ && !closed_ && file_->owns_record(rec_);
}

void table::unlock_record(long rec) {
  if (!closed_) file_->unlock_record(rec);
}

void table::unlock() {
  if (!closed_) file_->unlock_all();
}

void table::set_filter(std::function<bool(const table&)> accept) {
  filter_ = std::move(accept);
}

// Gives true when the records run out or the body stops the scan, false when the table was closed
// meanwhile.
result<bool> table::visit(const std::function<bool()>& body, bool from_current) {
  // The scan keeps the file alive should the body close the table.
  std::shared_ptr<table_file> file = file_;
  int order = order_;
  if (from_current && eof_) return true;
  auto stream = file->stream(order, from_current, key_, rec_);
  std::string key;  // of the record the body was given; its storage serves every record
  // With from_current the first round uses the record already shown and reads nothing from the
  // stream.
  for (bool current_first = from_current;; current_first = false) {
    if (!current_first) {
      auto r = stream->next();
      if (!r) return std::move(r).error();
      if (closed_) return false;
      if (!*r) {
        show_end();
        return true;
      }
      show(std::move(**r));
    }
    // Going on also clears current_first, so a refused current record is not tested forever.
    if (!accept()) continue;
    long rec = rec_;
    key.assign(key_);
    if (!body()) return true;
    if (closed_) return false;
    if (eof_) return true;
    // Go on from where the body left the table, in the order it left it in.
    if (order_ != order) {
      order = order_;
      stream = file->stream(order, true, key_, rec_);
    } else if (rec_ != rec || key_ != key) {
      // If the body changes a key from "B" to "M", the scan goes on after "M" and leaves out what
      // lies between.
      stream->restart_after(key_, rec_);
    }
  }
}

// Failures are reported once and not retried, since a second run would give the body the same
// records again.
bool table::scan(const std::function<bool()>& body) {
  table_registry::busy hold(*reg_);
  auto r = visit(body, false);
  if (r && *r) return true;
  if (!r && r.error().number) report(r.error());
  return false;
}

bool table::scan_rest(const std::function<bool()>& body) {
  table_registry::busy hold(*reg_);
  auto r = visit(body, true);
  if (r && *r) return true;
  if (!r && r.error().number) report(r.error());
  return false;
}

}  // namespace hlv
