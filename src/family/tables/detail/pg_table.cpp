#include "family/tables/detail/pg_table.h"

#include <charconv>
#include <random>

#include "family/core/file_names.h"
#include "family/core/helpers.h"
#include "family/tables/detail/table_sql.h"
#include "family/tables/table_codec.h"
#include "family/tables/table_errors.h"
#include "family/tables/table_server.h"
#include "family/text/letter_case.h"

namespace hlv {

namespace {

// Slots of the advisory locks beside the record numbers; (0, catalog_slot) keeps changes of
// the catalog one at a time.
constexpr int open_slot = -1, table_slot = 0, append_slot = -2, catalog_slot = -3;

pg_param int4(long n) {
  return {pg_type::int4, std::to_string(n), false};
}

unsigned param_type(field_type t) {
  switch (t) {
    case field_type::number:
      return pg_type::float8;
    case field_type::logical:
      return pg_type::boolean;
    case field_type::date:
      return pg_type::date;
    case field_type::datetime:
      return pg_type::timestamp;
    default:
      return pg_type::text;
  }
}

std::string key_column(int order) {
  return order > 0 ? "_k" + std::to_string(order) : "''::bytea";
}

// A writer number no other opening has: 63 random bits, never 0.
long new_writer() {
  std::random_device dev;
  std::uint64_t n = (std::uint64_t{dev()} << 32) ^ dev();
  n &= 0x7fffffffffffffffULL;
  return static_cast<long>(n ? n : 1);
}

// Names as the catalog keeps them: upper case, UTF-8.
std::string catalog_name(std::string_view n) {
  return cp1250_to_store(upper_1250(trim(n)));
}

// Walks the rows after the last one given. In shared use one read a row: every row is as
// stored when it is given, whoever wrote meanwhile. In exclusive use nobody else writes, so
// the rows are read ahead in growing batches, read afresh after a write of this program.
class pg_row_stream final : public row_stream {
 public:
  pg_row_stream(pg_table_file& f, int order, bool after, std::string key, long rec)
      : f_(f), order_(order), after_(after), key_(std::move(key)), rec_(rec) {}
  int next(table_row*& out, failure& err) override {
    if (f_.closed()) return 0;
    if (given_ >= ahead_.size() || writes_ != f_.own_writes()) {
      writes_ = f_.own_writes();
      given_ = 0;
      int found =
          f_.read_after(order_, after_, key_, rec_, f_.exclusive() ? batch_ : 1, ahead_, err);
      if (found != 1) {
        ahead_.clear();
        return found;
      }
      if (batch_ < 512) batch_ *= 2;
    }
    out = &ahead_[given_++];
    after_ = true;
    key_ = out->key;
    rec_ = out->rec;
    return 1;
  }
  void restart_after(std::string key, long rec) override {
    after_ = true;
    key_ = std::move(key);
    rec_ = rec;
    ahead_.clear();
    given_ = 0;
  }

 private:
  pg_table_file& f_;
  int order_;
  bool after_;
  std::string key_;
  long rec_;
  std::vector<table_row> ahead_;
  std::size_t given_ = 0;
  std::size_t batch_ = 8;
  std::uint64_t writes_ = 0;
};

}  // namespace

pg_table_file::~pg_table_file() {
  close();
}

void pg_table_file::close() {
  if (wrote_ && db_.is_open() && !db_.broken()) {
    // No write of this opening can be in doubt any more: its token goes. That need not wait
    // for the disk; a token left behind goes with the old ones.
    failure ignored;
    if (db_.run("SELECT set_config('synchronous_commit', 'off', false)", {}, false, ignored))
      db_.run("DELETE FROM hlv_writes WHERE writer=$1", {pg_param::of(writer_)}, true, ignored);
  }
  wrote_ = false;
  // Ending the session gives up every lock it holds.
  db_.close();
  records_.clear();
  table_ = false;
}

bool pg_prepare_catalog(pg_connection& db, failure& err) {
  if (!db.begin(err)) return false;
  bool ok =
      db.run("SELECT pg_advisory_xact_lock(0, $1)", {int4(catalog_slot)}, true, err) &&
      db.run(
          "CREATE TABLE IF NOT EXISTS hlv_tables(id serial PRIMARY KEY, db text NOT "
          "NULL, name text NOT NULL, fields text NOT NULL, orders text NOT NULL, "
          "UNIQUE(db, name))",
          {}, true, err) &&
      db.run(
          "CREATE TABLE IF NOT EXISTS hlv_writes(writer bigint PRIMARY KEY, seq bigint "
          "NOT NULL, written timestamptz NOT NULL DEFAULT now())",
          {}, true, err) &&
      db.run("DELETE FROM hlv_writes WHERE written < now() - interval '30 days'", {}, true, err) &&
      db.commit(err);
  if (!ok) db.rollback();
  return ok;
}

bool pg_table_file::prepare(long id, table_structure st, failure& err) {
  id_ = id;
  data_ = "hlv_t" + std::to_string(id);
  take_structure(std::move(st));
  std::size_t nf = structure_.fields.size(), no = structure_.orders.size();
  select_list_ = "_rec";
  for (std::size_t i = 1; i <= nf; ++i) select_list_ += ", c" + std::to_string(i);
  std::string cols = "_rec, _del", params = "$1, $2", sets;
  int p = 3;
  for (std::size_t i = 1; i <= nf; ++i, ++p) {
    cols += ", c" + std::to_string(i);
    params += ", $" + std::to_string(p);
    sets += std::string(i > 1 ? ", " : "") + "c" + std::to_string(i) + "=$" + std::to_string(p - 2);
  }
  for (std::size_t o = 1; o <= no; ++o, ++p) {
    cols += ", _k" + std::to_string(o);
    params += ", $" + std::to_string(p);
    sets += ", _k" + std::to_string(o) + "=$" + std::to_string(p - 2);
  }
  insert_sql_ = "INSERT INTO " + data_ + "(" + cols + ") VALUES(" + params + ")";
  // The first record of an append takes the number after the last in the same statement.
  append_sql_ = "INSERT INTO " + data_ + "(" + cols + ") SELECT coalesce(max(_rec), 0) + " +
                params + " FROM " + data_ + " RETURNING _rec";
  update_sql_ = "UPDATE " + data_ + " SET " + sets + " WHERE _rec=$" + std::to_string(p - 2);
  update_token_sql_ = with_token(update_sql_, static_cast<std::size_t>(p - 2));
  read_sql_.assign(no + 1, std::vector<std::string>(9));
  for (int o = 0; o <= static_cast<int>(no); ++o) {
    for (int how = 0; how < 6; ++how)
      read_sql_[static_cast<std::size_t>(o)][static_cast<std::size_t>(how)] =
          read_sql(static_cast<nav>(how), o);
    read_sql_[static_cast<std::size_t>(o)][6] = by_number_sql(o);
    // The batches of a scan: from the first row, after a position.
    read_sql_[static_cast<std::size_t>(o)][7] =
        read_sql_[static_cast<std::size_t>(o)][static_cast<int>(nav::first)];
    read_sql_[static_cast<std::size_t>(o)][8] =
        read_sql_[static_cast<std::size_t>(o)][static_cast<int>(nav::next)];
    for (std::size_t k : {7u, 8u}) {
      std::string& sql = read_sql_[static_cast<std::size_t>(o)][k];
      sql.replace(sql.rfind("LIMIT 1"), 7, "LIMIT $3");
    }
  }
  // Every column this layer reads must be there.
  pg_rows r;
  return db_.run(read_sql_[0][static_cast<int>(nav::by_rec)],
                 {pg_param::bytes({}), pg_param::of(0L)}, r, false, err);
}

std::string pg_table_file::read_sql(nav how, int order) const {
  std::string k = key_column(order);
  return nav_sql(how, "SELECT " + select_list_ + ", " + k + " FROM " + data_ + " WHERE NOT _del", k,
                 order > 0, "$1", "$2", true);
}

std::string pg_table_file::by_number_sql(int order) const {
  // Whatever the deleted mark; $1 is there so that every read takes the same parameters.
  return "SELECT " + select_list_ + ", " + key_column(order) + " FROM " + data_ +
         " WHERE _rec=$2 AND $1 IS NOT NULL";
}

std::shared_ptr<pg_table_file> pg_table_file::open_table(const table_server& srv,
                                                         const std::string& database,
                                                         const std::string& name,
                                                         const std::filesystem::path& shown_as,
                                                         bool exclusive, failure& err) {
  std::shared_ptr<pg_table_file> t(new pg_table_file());
  t->path_ = shown_as;
  t->exclusive_ = exclusive;
  t->database_ = database;
  t->srv_ = srv;
  t->writer_ = new_writer();
  if (!t->db_.connect(srv, err)) return nullptr;
  pg_rows r;
  // The session holds its writer number as a lock of its own until it ends.
  if (!t->db_.run("SELECT id, fields, orders, to_regclass('hlv_writes') IS NOT NULL, "
                  "pg_advisory_lock($3) FROM hlv_tables WHERE db=$1 AND name=$2",
                  {pg_param::of(catalog_name(database)), pg_param::of(catalog_name(name)),
                   pg_param::of(t->writer_)},
                  r, false, err)) {
    if (err.number == table_err::table_damaged) err.number = table_err::file_missing;
    return nullptr;
  }
  if (r.count() == 0) {
    err = {table_err::file_missing,
           "Tabela '" + std::string(name) + "' nie istnieje na serwerze " + srv.shown() + "."};
    return nullptr;
  }
  long id = r.number(0, 0);
  // A database whose catalog was made before writes carried their tokens gets their table.
  if (!r.truth(0, 3) && !pg_prepare_catalog(t->db_, err)) return nullptr;
  table_structure st;
  std::string why;
  if (!parse_fields(store_to_cp1250(r.text(0, 1)), st.fields, &why) ||
      !parse_orders(store_to_cp1250(r.text(0, 2)), st.orders, &why) || !check_structure(st, &why)) {
    err = {table_err::table_damaged, t->message_damaged()};
    return nullptr;
  }
  t->id_ = id;
  if (!t->try_lock(open_slot, !exclusive)) {
    err = {table_err::access_denied, "Plik '" + fs_name(shown_as) +
                                         "' jest używany przez innego użytkownika" +
                                         (exclusive ? "." : " na wyłączność.")};
    return nullptr;
  }
  if (!t->prepare(id, std::move(st), err)) return nullptr;
  return t;
}

bool pg_table_file::try_lock(int slot, bool shared) {
  pg_rows r;
  failure ignored;
  const char* sql =
      shared ? "SELECT pg_try_advisory_lock_shared($1, $2)" : "SELECT pg_try_advisory_lock($1, $2)";
  return db_.run(sql, {int4(id_), int4(slot)}, r, false, ignored) && r.count() == 1 &&
         r.truth(0, 0);
}

void pg_table_file::unlock(int slot, bool shared) {
  failure ignored;
  db_.run(shared ? "SELECT pg_advisory_unlock_shared($1, $2)" : "SELECT pg_advisory_unlock($1, $2)",
          {int4(id_), int4(slot)}, false, ignored);
}

bool pg_table_file::lock_record(long rec) {
  refused_by_table_ = false;
  if (owns_record(rec)) return true;
  if (rec < 1 || rec > 0x7fffffffL) return false;
  if (!try_lock(table_slot, true)) {
    refused_by_table_ = true;
    return false;
  }
  if (!try_lock(static_cast<int>(rec), false)) {
    unlock(table_slot, true);
    return false;
  }
  records_.insert(rec);
  return true;
}

bool pg_table_file::lock_table() {
  if (table_) return true;
  table_ = try_lock(table_slot, false);
  return table_;
}

void pg_table_file::unlock_record(long rec) {
  if (records_.erase(rec) == 0) return;
  unlock(static_cast<int>(rec), false);
  unlock(table_slot, true);
}

void pg_table_file::unlock_all() {
  for (long rec : records_) {
    unlock(static_cast<int>(rec), false);
    unlock(table_slot, true);
  }
  records_.clear();
  if (table_) unlock(table_slot, false);
  table_ = false;
}

std::unique_ptr<row_stream> pg_table_file::stream(int order, bool after, std::string key,
                                                  long rec) {
  return std::make_unique<pg_row_stream>(*this, order, after, std::move(key), rec);
}

void pg_table_file::decode(const pg_rows& r, int row, table_row& out, bool with_key) const {
  out.rec = r.number(row, 0);
  const auto& fields = structure_.fields;
  out.values.resize(fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    int col = static_cast<int>(i) + 1;
    const field_def& f = fields[i];
    scalar& v = out.values[i];
    std::string_view t = r.text(row, col);
    auto bytes = reinterpret_cast<const unsigned char*>(t.data());
    switch (f.type) {
      case field_type::text:
      case field_type::memo:
        text_from_store(f, t, v);
        break;
      case field_type::number: {
        double d = 0;
        std::from_chars(t.data(), t.data() + t.size(), d);
        v = d;
        break;
      }
      case field_type::logical:
        v = t == "t";
        break;
      case field_type::date:
        v = r.null(row, col) ? date{} : date_from_store(bytes, static_cast<int>(t.size()));
        break;
      case field_type::datetime:
        v = r.null(row, col) ? datetime{} : datetime_from_store(bytes, static_cast<int>(t.size()));
        break;
    }
  }
  out.key.clear();
  if (with_key) out.key = r.bytes(row, static_cast<int>(fields.size()) + 1);
  out.version = version();
}

void pg_table_file::add_values(std::vector<pg_param>& p, const record& r) const {
  struct param {
    pg_param q;
    void text(std::string t) { q.value = std::move(t); }
    void number(double d) {
      char buf[40];
      auto res = std::to_chars(buf, buf + sizeof buf, d);
      q.value.assign(buf, res.ptr);
    }
    void logical(bool b) { q.value = b ? "t" : "f"; }
    void none() { q.null = true; }
  };
  const auto& fields = structure_.fields;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    param out{{param_type(fields[i].type), {}, false}};
    store_value(fields[i], r[i], out);
    p.push_back(std::move(out.q));
  }
  for (const auto& k : keys_) p.push_back(pg_param::bytes(k->eval(r)));
}

int pg_table_file::read(nav how, int order, const std::string& key, long rec, table_row& out,
                        failure& err) {
  pg_rows r;
  const std::string& sql =
      read_sql_[static_cast<std::size_t>(order)][static_cast<std::size_t>(how)];
  if (!db_.run(sql, {pg_param::bytes(key), pg_param::of(rec)}, r, false, err)) return -1;
  if (r.count() == 0) return 0;
  decode(r, 0, out, order > 0);
  return 1;
}

int pg_table_file::read_after(int order, bool after, const std::string& key, long rec,
                              std::size_t limit, std::vector<table_row>& out, failure& err) {
  pg_rows r;
  if (!db_.run(read_sql_[static_cast<std::size_t>(order)][after ? 8 : 7],
               {pg_param::bytes(key), pg_param::of(rec), pg_param::of(static_cast<long>(limit))}, r,
               false, err))
    return -1;
  out.resize(static_cast<std::size_t>(r.count()));
  for (int i = 0; i < r.count(); ++i) decode(r, i, out[static_cast<std::size_t>(i)], order > 0);
  return r.count() > 0 ? 1 : 0;
}

int pg_table_file::reread(long rec, int order, table_row& out, failure& err) {
  pg_rows r;
  if (!db_.run(read_sql_[static_cast<std::size_t>(order)][6],
               {pg_param::bytes({}), pg_param::of(rec)}, r, false, err))
    return -1;
  if (r.count() == 0) return 0;
  decode(r, 0, out, order > 0);
  return 1;
}

long pg_table_file::record_count(failure& err) {
  pg_rows r;
  if (!db_.run("SELECT coalesce(max(_rec), 0) FROM " + data_, {}, r, false, err)) return -1;
  return r.number(0, 0);
}

long pg_table_file::live_count(failure& err) {
  pg_rows r;
  if (!db_.run("SELECT count(*) FROM " + data_ + " WHERE NOT _del", {}, r, false, err)) return -1;
  return r.number(0, 0);
}

bool pg_table_file::start_write(failure& err) {
  if (db_.broken()) {
    // Nothing is sent: whatever is known of the write that broke the connection stays so.
    err = {table_err::write_error, "Połączenie z serwerem bazy danych " + db_.shown() +
                                       " zostało przerwane: zamknij tabelę i otwórz ją ponownie."};
    return false;
  }
  ++own_writes_;
  ++writes_;
  return true;
}

std::string pg_table_file::with_token(const std::string& sql, std::size_t params) {
  return "WITH hlv_w AS (INSERT INTO hlv_writes(writer, seq) VALUES($" +
         std::to_string(params + 1) + ", $" + std::to_string(params + 2) +
         ") ON CONFLICT (writer) DO UPDATE SET seq=excluded.seq, written=now()) " + sql;
}

void pg_table_file::add_token(std::vector<pg_param>& p) const {
  p.push_back(pg_param::of(writer_));
  p.push_back(pg_param::of(writes_));
}

bool pg_table_file::write_failed(bool at_commit, failure& err) {
  bool doubtful = at_commit && db_.session_lost();
  db_.rollback();
  failed_ = doubtful ? write_outcome::unknown : write_outcome::not_stored;
  if (doubtful) {
    doubtful_ = writes_;
    err.number = table_err::write_error;
    err.message += " Nie wiadomo, czy serwer zdążył zachować ten zapis.";
  }
  return false;
}

bool pg_table_file::write_done() {
  wrote_ = true;
  return true;
}

write_outcome pg_table_file::last_failed_write() {
  if (failed_ != write_outcome::unknown) return failed_;
  pg_connection look;
  failure err;
  pg_rows r;
  // The session that wrote holds its writer's lock until it ends, and it ends with the write
  // settled, committed or undone for good. Until then, or while the server cannot be reached,
  // the answer stays unknown.
  if (!look.connect(srv_, err) ||
      !look.run("SELECT pg_advisory_lock($1)", {pg_param::of(writer_)}, r, false, err) ||
      !look.run("SELECT seq FROM hlv_writes WHERE writer=$1", {pg_param::of(writer_)}, r, false,
                err))
    return write_outcome::unknown;
  failed_ = r.count() == 1 && r.number(0, 0) == doubtful_ ? write_outcome::stored
                                                          : write_outcome::not_stored;
  // The answer is kept here; the token goes, without waiting for the disk.
  if (look.run("SELECT set_config('synchronous_commit', 'off', false)", {}, false, err))
    look.run("DELETE FROM hlv_writes WHERE writer=$1", {pg_param::of(writer_)}, true, err);
  return failed_;
}

bool pg_table_file::append(const std::vector<record>& rows, long& first, failure& err) {
  if (rows.empty()) {
    first = record_count(err) + 1;
    return first > 0;
  }
  if (!start_write(err)) return false;
  if (!db_.begin(err)) return write_failed(false, err);
  pg_rows r;
  // Appenders take their numbers one at a time; a table lock of another user either came
  // first, and the append fails, or is refused until the records are on the server.
  // The number is read by a statement after this one, whose snapshot has the records of the
  // appender before.
  static const std::string lock_sql = with_token(
      "SELECT pg_advisory_xact_lock($1, $2), pg_try_advisory_xact_lock_shared($1, $3)", 3);
  std::vector<pg_param> p = {int4(id_), int4(append_slot), int4(table_slot)};
  add_token(p);
  if (!db_.run(lock_sql, p, r, true, err)) return write_failed(false, err);
  if (!r.truth(0, 1)) {
    err = held_by_other(true, 0);
    return write_failed(false, err);
  }
  record blank;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const record* row = &rows[i];
    if (row->empty()) {
      if (blank.empty()) blank = blank_record(structure_);
      row = &blank;
    }
    p.clear();
    p.push_back(pg_param::of(i == 0 ? 1L : first + static_cast<long>(i)));
    p.push_back({pg_type::boolean, "f", false});
    add_values(p, *row);
    if (!db_.run(i == 0 ? append_sql_ : insert_sql_, p, r, true, err))
      return write_failed(false, err);
    if (i == 0) first = r.number(0, 0);
  }
  if (!db_.commit(err)) return write_failed(true, err);
  return write_done();
}

bool pg_table_file::locked_out(long rec, failure& err) {
  failed_ = write_outcome::not_stored;
  err = held_by_other(refused_by_table_, rec);
  return false;
}

bool pg_table_file::update(long rec, const std::vector<std::pair<int, scalar>>& changes, int order,
                           table_row& out, failure& err) {
  if (!start_write(err)) return false;
  bool had_lock = owns_record(rec);
  if (!had_lock && !lock_record(rec)) return locked_out(rec, err);
  struct release {
    pg_table_file& f;
    long rec;
    bool keep;
    ~release() {
      if (!keep) f.unlock_record(rec);
    }
  } rel{*this, rec, had_lock};
  if (!db_.begin(err)) return write_failed(false, err);
  pg_rows r;
  if (!db_.run(read_sql_[static_cast<std::size_t>(order)][6] + " FOR UPDATE",
               {pg_param::bytes({}), pg_param::of(rec)}, r, true, err))
    return write_failed(false, err);
  if (r.count() == 0) {
    err = {table_err::record_out_of_range,
           "Rekord " + std::to_string(rec) + " nie istnieje w tabeli '" + display_name() + "'."};
    return write_failed(false, err);
  }
  decode(r, 0, out, order > 0);
  for (const auto& [i, v] : changes) out.values[static_cast<std::size_t>(i)] = v;
  std::vector<pg_param> p;
  add_values(p, out.values);
  p.push_back(pg_param::of(rec));
  add_token(p);
  if (!db_.run(update_token_sql_, p, true, err)) return write_failed(false, err);
  if (!db_.commit(err)) return write_failed(true, err);
  as_written(out, rec, order);
  return write_done();
}

bool pg_table_file::mark_deleted(long rec, failure& err) {
  if (!start_write(err)) return false;
  bool had_lock = owns_record(rec);
  if (!had_lock && !lock_record(rec)) return locked_out(rec, err);
  // One statement, its own transaction: its failure meets its commit.
  std::vector<pg_param> p = {pg_param::of(rec)};
  add_token(p);
  bool ok =
      db_.run(with_token("UPDATE " + data_ + " SET _del=true WHERE _rec=$1", 1), p, true, err) ||
      write_failed(true, err);
  if (!had_lock) unlock_record(rec);
  return ok && write_done();
}

bool pg_table_file::pack(failure& err) {
  if (!start_write(err)) return false;
  if (!db_.begin(err)) return write_failed(false, err);
  std::vector<pg_param> p;
  add_token(p);
  // Through negative numbers, so that no number is taken twice on the way.
  bool ok = db_.run(with_token("DELETE FROM " + data_ + " WHERE _del", 0), p, true, err) &&
            db_.run("UPDATE " + data_ +
                        " SET _rec=-n.r FROM (SELECT _rec, row_number() OVER "
                        "(ORDER BY _rec) AS r FROM " +
                        data_ + ") n WHERE " + data_ + "._rec=n._rec",
                    {}, true, err) &&
            db_.run("UPDATE " + data_ + " SET _rec=-_rec", {}, true, err);
  if (!ok) return write_failed(false, err);
  if (!db_.commit(err)) return write_failed(true, err);
  return write_done();
}

bool pg_table_file::zap(failure& err) {
  if (!start_write(err)) return false;
  std::vector<pg_param> p;
  add_token(p);
  // One statement, its own transaction: its failure meets its commit.
  if (!db_.run(with_token("DELETE FROM " + data_, 0), p, true, err)) return write_failed(true, err);
  return write_done();
}

bool pg_write_table(const table_server& srv, const std::string& database, const std::string& name,
                    const table_structure& s, const std::vector<record>& rows,
                    const std::vector<bool>* deleted, failure& err) {
  std::shared_ptr<pg_table_file> t(new pg_table_file());
  pg_connection& db = t->db_;
  if (!db.connect(srv, err) || !pg_prepare_catalog(db, err) || !db.begin(err)) return false;
  auto give_up = [&] {
    db.rollback();
    return false;
  };
  pg_rows r;
  std::string db_name = catalog_name(database), table_name = catalog_name(name);
  if (!db.run("SELECT pg_advisory_xact_lock(0, $1)", {int4(catalog_slot)}, true, err) ||
      !db.run("SELECT id FROM hlv_tables WHERE db=$1 AND name=$2",
              {pg_param::of(db_name), pg_param::of(table_name)}, r, true, err))
    return give_up();
  if (r.count() > 0) {
    long old = r.number(0, 0);
    pg_rows free;
    if (!db.run("SELECT pg_try_advisory_xact_lock($1, $2)", {int4(old), int4(open_slot)}, free,
                true, err))
      return give_up();
    if (!free.truth(0, 0)) {
      err = {table_err::access_denied,
             "Plik '" + std::string(name) + "' jest używany przez innego użytkownika."};
      return give_up();
    }
    std::string old_data = "hlv_t" + std::to_string(old);
    if (!db.run("DROP TABLE IF EXISTS " + old_data, {}, true, err) ||
        !db.run("DELETE FROM hlv_tables WHERE id=$1", {int4(old)}, true, err))
      return give_up();
  }
  if (!db.run("INSERT INTO hlv_tables(db, name, fields, orders) VALUES($1, $2, $3, $4) "
              "RETURNING id",
              {pg_param::of(db_name), pg_param::of(table_name),
               pg_param::of(cp1250_to_store(format_fields(s.fields))),
               pg_param::of(cp1250_to_store(format_orders(s.orders)))},
              r, true, err))
    return give_up();
  long id = r.number(0, 0);
  std::string data = "hlv_t" + std::to_string(id);
  std::string sql = "CREATE TABLE " + data +
                    "(_rec bigint PRIMARY KEY, _del boolean NOT NULL "
                    "DEFAULT false";
  for (std::size_t i = 0; i < s.fields.size(); ++i)
    sql +=
        ", c" + std::to_string(i + 1) + " " + column_type(s.fields[i].type, sql_engine::postgres);
  for (std::size_t o = 1; o <= s.orders.size(); ++o)
    sql += ", _k" + std::to_string(o) + " bytea NOT NULL DEFAULT ''::bytea";
  if (!db.run(sql + ")", {}, true, err)) return give_up();
  for (std::size_t o = 1; o <= s.orders.size(); ++o) {
    std::string n = std::to_string(o);
    if (!db.run("CREATE INDEX " + data + "_o" + n + " ON " + data + "(_k" + n +
                    ", _rec) WHERE NOT _del",
                {}, true, err))
      return give_up();
  }
  if (!t->prepare(id, s, err)) return give_up();
  std::vector<pg_param> p;
  record blank = blank_record(s);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    p.clear();
    p.push_back(pg_param::of(static_cast<long>(i) + 1));
    p.push_back(
        {pg_type::boolean, deleted && i < deleted->size() && (*deleted)[i] ? "t" : "f", false});
    t->add_values(p, rows[i].empty() ? blank : rows[i]);
    if (!db.run(t->insert_sql_, p, true, err)) return give_up();
  }
  return db.commit(err) || give_up();
}

int pg_has_table(const table_server& srv, const std::string& database, const std::string& name,
                 failure& err) {
  pg_connection db;
  pg_rows r;
  if (!db.connect(srv, err) || !pg_prepare_catalog(db, err) ||
      !db.run("SELECT 1 FROM hlv_tables WHERE db=$1 AND name=$2",
              {pg_param::of(catalog_name(database)), pg_param::of(catalog_name(name))}, r, false,
              err))
    return -1;
  return r.count() > 0 ? 1 : 0;
}

bool pg_table_names(const table_server& srv, const std::string& database,
                    std::vector<std::string>& names, failure& err) {
  pg_connection db;
  pg_rows r;
  if (!db.connect(srv, err) || !pg_prepare_catalog(db, err) ||
      !db.run("SELECT name FROM hlv_tables WHERE db=$1 ORDER BY name",
              {pg_param::of(catalog_name(database))}, r, false, err))
    return false;
  for (int i = 0; i < r.count(); ++i) names.push_back(store_to_cp1250(r.text(i, 0)));
  return true;
}

}  // namespace hlv
