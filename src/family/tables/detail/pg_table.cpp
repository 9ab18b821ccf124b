/*
 * Keeps a table of the layer in a PostgreSQL database: its rows in a table named hlv_t plus the
 * catalog id, its structure in hlv_tables. open_table() finds the catalog row, takes the opening's
 * lock and has prepare() build the SQL that reads and writes share. Record and table locks are
 * advisory locks of the session and end with it. A write to an open table starts in start_write()
 * and leaves its writer and sequence number in hlv_writes, by which last_failed_write() can settle
 * whether a commit lost with the connection was kept.
 */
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

// The advisory lock functions with two arguments take int4, so ids and slots go through here;
// pg_param::of would send them as int8.
pg_param int4(long n) {
  return {pg_type::int4, std::to_string(n), false};
}

// The type is declared when a statement is prepared, so it has to suit the field's column even
// when the value sent is NULL.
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

// Order 0 is the record order and has no key column; a constant empty key stands in, so that
// results have the same columns whatever the order.
std::string key_column(int order) {
  return order > 0 ? "_k" + std::to_string(order) : "''::bytea";
}

// A writer number no other opening has: 63 random bits, never 0.
long new_writer() {
  std::random_device dev;
  std::uint64_t n = (std::uint64_t{dev()} << 32) ^ dev();
  // Clearing the top bit keeps the number positive in a signed bigint, and the one value 0 left
  // out becomes 1.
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
  // The row given stays in ahead_ and the caller gets a pointer to it, good until the next call or
  // restart_after(). A null pointer without a failure is the end of the scan, also when the table
  // was closed under it.
  result<table_row*> next() override {
    if (f_.closed()) return nullptr;
    // Refills when the batch is used up, or when a write was begun since it was read. What is left
    // of the old batch is dropped, and the query goes on after the last row given.
    if (given_ >= ahead_.size() || writes_ != f_.own_writes()) {
      writes_ = f_.own_writes();
      given_ = 0;
      auto found = f_.read_after(order_, after_, key_, rec_, f_.exclusive() ? batch_ : 1, ahead_);
      if (!found || !*found) {
        ahead_.clear();
        if (!found) return std::move(found).error();
        return nullptr;
      }
      // Batches in exclusive use grow 8, 16, 32 and so on up to 512: a short look reads little, a
      // long scan makes few round trips.
      if (batch_ < 512) batch_ *= 2;
    }
    table_row* out = &ahead_[given_++];
    // The position moves with each row given, not with each batch, so dropping a half-used batch
    // neither skips nor repeats a row.
    after_ = true;
    key_ = out->key;
    rec_ = out->rec;
    return out;
  }
  // Sets the scan to go on after another position. The rows read ahead belong to the old one, so
  // they are thrown away.
  void restart_after(std::string key, long rec) override {
    after_ = true;
    key_ = std::move(key);
    rec_ = rec;
    ahead_.clear();
    given_ = 0;
  }

 private:
  // A plain reference: the table object has to outlive the stream, though it may be closed before
  // it.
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
    if (db_.exec("SELECT set_config('synchronous_commit', 'off', false)", {}, false))
      db_.exec("DELETE FROM hlv_writes WHERE writer=$1", {pg_param::of(writer_)}, true);
  }
  wrote_ = false;
  // Ending the session gives up every lock it holds.
  db_.close();
  records_.clear();
  table_ = false;
}

// Makes the catalog tables where they are missing. It begins and commits a transaction of its own,
// so it must not be called inside another one. Steps after a failed one are skipped, and the first
// failure is what the caller gets.
result<> pg_prepare_catalog(pg_connection& db) {
  if (auto r = db.begin(); !r) return r;
  // Two sessions running CREATE TABLE IF NOT EXISTS at once can still collide in PostgreSQL; the
  // lock lets them in one by one and goes with the transaction.
  result<> done = db.exec("SELECT pg_advisory_xact_lock(0, $1)", {int4(catalog_slot)}, true);
  if (done)
    done = db.exec(
        "CREATE TABLE IF NOT EXISTS hlv_tables(id serial PRIMARY KEY, db text NOT "
        "NULL, name text NOT NULL, fields text NOT NULL, orders text NOT NULL, "
        "UNIQUE(db, name))",
        {}, true);
  if (done)
    done = db.exec(
        "CREATE TABLE IF NOT EXISTS hlv_writes(writer bigint PRIMARY KEY, seq bigint "
        "NOT NULL, written timestamptz NOT NULL DEFAULT now())",
        {}, true);
  if (done)
    done = db.exec("DELETE FROM hlv_writes WHERE written < now() - interval '30 days'", {}, true);
  if (done) done = db.commit();
  if (!done) db.rollback();
  return done;
}

// Builds the statements for the table with this catalog id. With two fields and one order the
// insert lists _rec, _del, c1, c2, _k1 as $1 to $5. The update sets c1=$1, c2=$2, _k1=$3 where
// _rec=$4, and its token takes $5 and $6. add_values() fills the fields and then the keys in this
// same sequence, so the two must change together.
result<> pg_table_file::prepare(long id, table_structure st) {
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
  // p is one past the insert's last parameter. The update has no _rec and _del in front, so its
  // numbers run two lower, and the record number comes right after the keys.
  update_sql_ = "UPDATE " + data_ + " SET " + sets + " WHERE _rec=$" + std::to_string(p - 2);
  update_token_sql_ = with_token(update_sql_, static_cast<std::size_t>(p - 2));
  // One row of statements per order, order 0 being the record order. Places 0 to 5 hold the moves
  // of nav, 6 the read by record number, 7 and 8 the batches of a scan from the start and after a
  // position. read(), reread() and read_after() pick them by these numbers.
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
      // The batch is the single-row statement with its last LIMIT 1 made a parameter; $1 and $2
      // keep their meaning as key and record number.
      sql.replace(sql.rfind("LIMIT 1"), 7, "LIMIT $3");
    }
  }
  // Every column this layer reads must be there.
  return db_.exec(read_sql_[0][static_cast<int>(nav::by_rec)],
                  {pg_param::bytes({}), pg_param::of(0L)}, false);
}

// The key comes after the fields in the select list, which is where decode() looks for it.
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

result<std::shared_ptr<pg_table_file>> pg_table_file::open_table(
    const table_server& srv, const std::string& database, const std::string& name,
    const std::filesystem::path& shown_as, bool exclusive) {
  // The object owns the connection from the start, so any early return below closes the session
  // and gives up the locks taken so far.
  std::shared_ptr<pg_table_file> t(new pg_table_file());
  t->path_ = shown_as;
  t->exclusive_ = exclusive;
  t->database_ = database;
  t->srv_ = srv;
  t->writer_ = new_writer();
  if (auto c = t->db_.connect(srv); !c) return std::move(c).error();
  // The session holds its writer number as a lock of its own until it ends.
  auto r = t->db_.run(
      "SELECT id, fields, orders, to_regclass('hlv_writes') IS NOT NULL, "
      "pg_advisory_lock($3) FROM hlv_tables WHERE db=$1 AND name=$2",
      {pg_param::of(catalog_name(database)), pg_param::of(catalog_name(name)),
       pg_param::of(t->writer_)},
      false);
  if (!r) {
    failure f = std::move(r).error();
    // fail() reports an undefined table as a damaged one. Here the query reads the catalog itself,
    // and a database without a catalog simply does not have the table asked for.
    if (f.number == table_err::table_damaged) f.number = table_err::file_missing;
    return f;
  }
  if (r->count() == 0)
    return failure{table_err::file_missing, "Tabela '" + std::string(name) +
                                                "' nie istnieje na serwerze " + srv.shown() + "."};
  long id = r->number(0, 0);
  // A database whose catalog was made before writes carried their tokens gets their table.
  if (!r->truth(0, 3))
    if (auto c = pg_prepare_catalog(t->db_); !c) return std::move(c).error();
  auto st = stored_structure(store_to_cp1250(r->text(0, 1)), store_to_cp1250(r->text(0, 2)));
  if (!st) return failure{table_err::table_damaged, t->message_damaged()};
  // try_lock() makes its lock key from id_, so this has to be set before the opening's lock is
  // asked for.
  t->id_ = id;
  // Held until the session ends. Shared openings stand side by side, an exclusive one shuts out
  // the rest, and pg_write_table() needs the slot exclusively before it replaces a table. Taken
  // before prepare(), it keeps the table from being replaced while the statements are built and
  // used.
  if (!t->try_lock(open_slot, !exclusive))
    return failure{table_err::access_denied, "Plik '" + fs_name(shown_as) +
                                                 "' jest używany przez innego użytkownika" +
                                                 (exclusive ? "." : " na wyłączność.")};
  if (auto p = t->prepare(id, std::move(*st)); !p) return std::move(p).error();
  return t;
}

// Does not wait. The lock is known by the pair of table id and slot, so tables do not disturb each
// other. A query that fails counts as a refusal.
bool pg_table_file::try_lock(int slot, bool shared) {
  const char* sql =
      shared ? "SELECT pg_try_advisory_lock_shared($1, $2)" : "SELECT pg_try_advisory_lock($1, $2)";
  auto r = db_.run(sql, {int4(id_), int4(slot)}, false);
  return r && r->count() == 1 && r->truth(0, 0);
}

void pg_table_file::unlock(int slot, bool shared) {
  db_.exec(
      shared ? "SELECT pg_advisory_unlock_shared($1, $2)" : "SELECT pg_advisory_unlock($1, $2)",
      {int4(id_), int4(slot)}, false);
}

// Takes two locks: the table slot shared, then the record exclusively. The shared one is what
// makes lock_table() of another session fail while a record is held, and the other way round. If
// the record is refused the shared lock goes back, so a refusal leaves nothing held.
bool pg_table_file::lock_record(long rec) {
  refused_by_table_ = false;
  // Session advisory locks are counted, and a second lock would need a second unlock; a record
  // already held is therefore not locked again.
  if (owns_record(rec)) return true;
  // The record number serves as an int4 slot. Larger numbers do not fit, and 0 and below are the
  // slots of the table itself.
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

// Fails while another session holds a record or is appending, as both keep the table slot shared.
// This session's own record locks do not stand in its way.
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
    // One shared lock was taken with each record, so one is given back with each; three records
    // held mean three unlocks here.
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

// Reads a row in the layout of the select list: _rec in column 0, field i in column i + 1, the key
// after the last field. With three fields the key is column 4.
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
        // Reads a decimal point whatever the locale. A NULL has empty text, nothing is parsed, and
        // the value stays 0.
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
  // Rows are reused from one read to the next, so a key left from an earlier one must go even when
  // none is read.
  out.key.clear();
  if (with_key) out.key = r.bytes(row, static_cast<int>(fields.size()) + 1);
  out.version = version();
}

// Appends one parameter per field and then one per order, the sequence prepare() numbered. The
// keys are worked out from the same record, so row and keys cannot part. The record needs a value
// for every field; empty rows are replaced by a blank record before they get here.
void pg_table_file::add_values(std::vector<pg_param>& p, const record& r) const {
  // store_value() hands the field's value to one of these functions, which turns it into the text
  // PostgreSQL reads for that type.
  struct param {
    pg_param q;
    void text(std::string t) { q.value = std::move(t); }
    void number(double d) {
      char buf[40];
      // Writes the shortest digits that read back as the same double, without regard to the
      // locale: 0.1 goes as 0.1.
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

// Gives false when there is no such row, which is not a failure; out is then left as it was. how
// must be one of the moves in places 0 to 5.
result<bool> pg_table_file::read(nav how, int order, const std::string& key, long rec,
                                 table_row& out) {
  const std::string& sql =
      read_sql_[static_cast<std::size_t>(order)][static_cast<std::size_t>(how)];
  auto r = db_.run(sql, {pg_param::bytes(key), pg_param::of(rec)}, false);
  if (!r) return std::move(r).error();
  if (r->count() == 0) return false;
  decode(*r, 0, out, order > 0);
  return true;
}

result<bool> pg_table_file::read_after(int order, bool after, const std::string& key, long rec,
                                       std::size_t limit, std::vector<table_row>& out) {
  // Without a position the first batch statement runs and pays no heed to key and rec; they are
  // passed all the same because both statements number their parameters alike.
  auto r = db_.run(
      read_sql_[static_cast<std::size_t>(order)][after ? 8 : 7],
      {pg_param::bytes(key), pg_param::of(rec), pg_param::of(static_cast<long>(limit))}, false);
  if (!r) return std::move(r).error();
  out.resize(static_cast<std::size_t>(r->count()));
  for (int i = 0; i < r->count(); ++i) decode(*r, i, out[static_cast<std::size_t>(i)], order > 0);
  return r->count() > 0;
}

// Finds the record by number even if it is marked deleted, unlike the moves of read().
result<bool> pg_table_file::reread(long rec, int order, table_row& out) {
  auto r = db_.run(read_sql_[static_cast<std::size_t>(order)][6],
                   {pg_param::bytes({}), pg_param::of(rec)}, false);
  if (!r) return std::move(r).error();
  if (r->count() == 0) return false;
  decode(*r, 0, out, order > 0);
  return true;
}

// The highest record number, with records marked deleted counted in; 0 for an empty table.
// live_count() counts the unmarked rows instead.
result<long> pg_table_file::record_count() {
  auto r = db_.run("SELECT coalesce(max(_rec), 0) FROM " + data_, {}, false);
  if (!r) return std::move(r).error();
  return r->number(0, 0);
}

result<long> pg_table_file::live_count() {
  auto r = db_.run("SELECT count(*) FROM " + data_ + " WHERE NOT _del", {}, false);
  if (!r) return std::move(r).error();
  return r->number(0, 0);
}

result<> pg_table_file::start_write() {
  if (db_.broken())
    // Nothing is sent: whatever is known of the write that broke the connection stays so.
    return failure{table_err::write_error,
                   "Połączenie z serwerem bazy danych " + db_.shown() +
                       " zostało przerwane: zamknij tabelę i otwórz ją ponownie."};
  // own_writes_ makes open streams drop what they read ahead; writes_ numbers the write for its
  // token. Both move before anything is sent, so a write that fails has used up its number as
  // well.
  ++own_writes_;
  ++writes_;
  return ok();
}

// Puts the token in front of a statement with the given number of parameters: after 3 of them
// writer and sequence are $4 and $5. Being part of the statement, the token is stored or undone
// together with the change. A writer keeps a single row, holding its latest number.
std::string pg_table_file::with_token(const std::string& sql, std::size_t params) {
  return "WITH hlv_w AS (INSERT INTO hlv_writes(writer, seq) VALUES($" +
         std::to_string(params + 1) + ", $" + std::to_string(params + 2) +
         ") ON CONFLICT (writer) DO UPDATE SET seq=excluded.seq, written=now()) " + sql;
}

// Has to be called after the statement's own parameters are in place, since with_token() numbered
// these two as the last.
void pg_table_file::add_token(std::vector<pg_param>& p) const {
  p.push_back(pg_param::of(writer_));
  p.push_back(pg_param::of(writes_));
}

// Undoes what is open and notes what became of the write. Before the commit a failure means
// nothing was stored. A session lost while committing leaves the outcome open.
failure pg_table_file::write_failed(bool at_commit, failure f) {
  // Asked before the rollback, so that the answer concerns the write that failed and not a
  // connection found broken by the ROLLBACK.
  bool doubtful = at_commit && db_.session_lost();
  db_.rollback();
  failed_ = doubtful ? write_outcome::unknown : write_outcome::not_stored;
  if (doubtful) {
    doubtful_ = writes_;
    f.number = table_err::write_error;
    f.message += " Nie wiadomo, czy serwer zdążył zachować ten zapis.";
  }
  return f;
}

result<> pg_table_file::write_done() {
  wrote_ = true;
  return ok();
}

// Settles a doubtful write over a second connection, since the first is lost. A settled answer is
// kept and given again without asking the server; an unknown one is looked up anew at each call.
write_outcome pg_table_file::last_failed_write() {
  if (failed_ != write_outcome::unknown) return failed_;
  pg_connection look;
  // The session that wrote holds its writer's lock until it ends, and it ends with the write
  // settled, committed or undone for good. Until then, or while the server cannot be reached,
  // the answer stays unknown.
  if (!look.connect(srv_) ||
      !look.exec("SELECT pg_advisory_lock($1)", {pg_param::of(writer_)}, false))
    return write_outcome::unknown;
  auto r = look.run("SELECT seq FROM hlv_writes WHERE writer=$1", {pg_param::of(writer_)}, false);
  if (!r) return write_outcome::unknown;
  // If write 7 is in doubt, a row with 7 shows that it was committed. A row still at 6, or no row
  // at all, shows that it was not, since the token goes in with the change.
  failed_ = r->count() == 1 && r->number(0, 0) == doubtful_ ? write_outcome::stored
                                                            : write_outcome::not_stored;
  // The answer is kept here; the token goes, without waiting for the disk.
  if (look.exec("SELECT set_config('synchronous_commit', 'off', false)", {}, false))
    look.exec("DELETE FROM hlv_writes WHERE writer=$1", {pg_param::of(writer_)}, true);
  return failed_;
}

// Gives the number of the first new record. The rows go in under one transaction, all or none, and
// take consecutive numbers. With no rows nothing is written, and the result is the number the next
// record would get.
result<long> pg_table_file::append(const std::vector<record>& rows) {
  if (rows.empty()) {
    auto n = record_count();
    if (!n) return std::move(n).error();
    return *n + 1;
  }
  if (auto r = start_write(); !r) return std::move(r).error();
  if (auto r = db_.begin(); !r) return write_failed(false, std::move(r).error());
  // Appenders take their numbers one at a time; a table lock of another user either came
  // first, and the append fails, or is refused until the records are on the server.
  // The number is read by a statement after this one, whose snapshot has the records of the
  // appender before.
  static const std::string lock_sql = with_token(
      "SELECT pg_advisory_xact_lock($1, $2), pg_try_advisory_xact_lock_shared($1, $3)", 3);
  // Both locks belong to the transaction and go at its end. The append slot is waited for, the
  // table slot only tried.
  std::vector<pg_param> p = {int4(id_), int4(append_slot), int4(table_slot)};
  add_token(p);
  auto locked = db_.run(lock_sql, p, true);
  if (!locked) return write_failed(false, std::move(locked).error());
  if (!locked->truth(0, 1)) return write_failed(false, held_by_other(true, 0));
  long first = 0;
  record blank;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const record* row = &rows[i];
    if (row->empty()) {
      if (blank.empty()) blank = blank_record(structure_);
      row = &blank;
    }
    p.clear();
    // With 41 as the last number, append_sql_ adds the 1 sent for the first row and returns 42;
    // the third row, i = 2, is then sent as 44.
    p.push_back(pg_param::of(i == 0 ? 1L : first + static_cast<long>(i)));
    p.push_back({pg_type::boolean, "f", false});
    add_values(p, *row);
    auto r = db_.run(i == 0 ? append_sql_ : insert_sql_, p, true);
    if (!r) return write_failed(false, std::move(r).error());
    if (i == 0) first = r->number(0, 0);
  }
  // Only here can the outcome be in doubt: a connection lost earlier takes the open transaction
  // with it.
  if (auto r = db_.commit(); !r) return write_failed(true, std::move(r).error());
  write_done();
  return first;
}

failure pg_table_file::locked_out(long rec) {
  failed_ = write_outcome::not_stored;
  return held_by_other(refused_by_table_, rec);
}

// Changes some fields of a record and gives the whole row back in out. The fields are counted from
// 0. The row is read again inside the transaction and written whole, so fields not named keep what
// the server has, and the keys follow the new values.
result<> pg_table_file::update(long rec, const std::vector<std::pair<int, scalar>>& changes,
                               int order, table_row& out) {
  if (auto r = start_write(); !r) return r;
  bool had_lock = owns_record(rec);
  if (!had_lock && !lock_record(rec)) return locked_out(rec);
  // Gives the record back on whichever return is taken, and after the commit, so that the next
  // holder finds the new row. A lock the caller already had stays with the caller.
  struct release {
    pg_table_file& f;
    long rec;
    bool keep;
    ~release() {
      if (!keep) f.unlock_record(rec);
    }
  } rel{*this, rec, had_lock};
  if (auto r = db_.begin(); !r) return write_failed(false, std::move(r).error());
  auto r = db_.run(read_sql_[static_cast<std::size_t>(order)][6] + " FOR UPDATE",
                   {pg_param::bytes({}), pg_param::of(rec)}, true);
  if (!r) return write_failed(false, std::move(r).error());
  if (r->count() == 0)
    return write_failed(false, {table_err::record_out_of_range, "Rekord " + std::to_string(rec) +
                                                                    " nie istnieje w tabeli '" +
                                                                    display_name() + "'."});
  // out holds the stored row from here on and then the changed one; after a failure below it does
  // not show what the server has.
  decode(*r, 0, out, order > 0);
  for (const auto& [i, v] : changes) out.values[static_cast<std::size_t>(i)] = v;
  std::vector<pg_param> p;
  add_values(p, out.values);
  p.push_back(pg_param::of(rec));
  add_token(p);
  if (auto u = db_.exec(update_token_sql_, p, true); !u)
    return write_failed(false, std::move(u).error());
  if (auto c = db_.commit(); !c) return write_failed(true, std::move(c).error());
  as_written(out, rec, order);
  return write_done();
}

// Sets the mark and leaves the row and its number in place; pack() is what removes it.
result<> pg_table_file::mark_deleted(long rec) {
  if (auto r = start_write(); !r) return r;
  bool had_lock = owns_record(rec);
  if (!had_lock && !lock_record(rec)) return locked_out(rec);
  // One statement, its own transaction: its failure meets its commit.
  std::vector<pg_param> p = {pg_param::of(rec)};
  add_token(p);
  result<> done =
      db_.exec(with_token("UPDATE " + data_ + " SET _del=true WHERE _rec=$1", 1), p, true);
  if (!done) done = write_failed(true, std::move(done).error());
  // Comes after the outcome is noted and on failure too; a lock held before the call is left
  // alone.
  if (!had_lock) unlock_record(rec);
  if (!done) return done;
  return write_done();
}

// Removes the records marked deleted and numbers the rest from 1 without gaps, in their old order,
// all in one transaction. The token goes with the first statement and covers the three of them.
result<> pg_table_file::pack() {
  if (auto r = start_write(); !r) return r;
  if (auto r = db_.begin(); !r) return write_failed(false, std::move(r).error());
  std::vector<pg_param> p;
  add_token(p);
  // Through negative numbers, so that no number is taken twice on the way.
  result<> done = db_.exec(with_token("DELETE FROM " + data_ + " WHERE _del", 0), p, true);
  // The primary key is checked row by row: with records 2 and 3 left, moving 3 to 2 before 2 has
  // become 1 would fail. They become -1 and -2 first, and the next statement turns the signs.
  if (done)
    done = db_.exec("UPDATE " + data_ +
                        " SET _rec=-n.r FROM (SELECT _rec, row_number() OVER "
                        "(ORDER BY _rec) AS r FROM " +
                        data_ + ") n WHERE " + data_ + "._rec=n._rec",
                    {}, true);
  if (done) done = db_.exec("UPDATE " + data_ + " SET _rec=-_rec", {}, true);
  if (!done) return write_failed(false, std::move(done).error());
  if (auto c = db_.commit(); !c) return write_failed(true, std::move(c).error());
  return write_done();
}

// Removes the rows, marked or not. An append takes the number after the highest one, so the next
// record is 1 again.
result<> pg_table_file::zap() {
  if (auto r = start_write(); !r) return r;
  std::vector<pg_param> p;
  add_token(p);
  // One statement, its own transaction: its failure meets its commit.
  if (auto r = db_.exec(with_token("DELETE FROM " + data_, 0), p, true); !r)
    return write_failed(true, std::move(r).error());
  return write_done();
}

// Stores a complete table, in place of one of the same name if there is one. The new table gets a
// new id and so a new data table. Dropping the old one and filling the new one is a single
// transaction, so a failure leaves the old table as it was. Fails with access_denied while anyone
// has the old one open.
result<> pg_write_table(const table_server& srv, const std::string& database,
                        const std::string& name, const table_structure& s,
                        const std::vector<record>& rows, const std::vector<bool>* deleted) {
  std::shared_ptr<pg_table_file> t(new pg_table_file());
  pg_connection& db = t->db_;
  if (auto r = db.connect(srv); !r) return r;
  // Has to come before begin(), because it commits a transaction of its own.
  if (auto r = pg_prepare_catalog(db); !r) return r;
  if (auto r = db.begin(); !r) return r;
  // Gathers the many ways out in one place, so that the rollback after it is written once.
  auto fill = [&]() -> result<> {
    std::string db_name = catalog_name(database), table_name = catalog_name(name);
    if (auto r = db.exec("SELECT pg_advisory_xact_lock(0, $1)", {int4(catalog_slot)}, true); !r)
      return r;
    auto found = db.run("SELECT id FROM hlv_tables WHERE db=$1 AND name=$2",
                        {pg_param::of(db_name), pg_param::of(table_name)}, true);
    if (!found) return std::move(found).error();
    if (found->count() > 0) {
      long old = found->number(0, 0);
      // Openings hold this slot shared or exclusively until they end, so getting it exclusively
      // proves that nobody has the table open.
      auto free =
          db.run("SELECT pg_try_advisory_xact_lock($1, $2)", {int4(old), int4(open_slot)}, true);
      if (!free) return std::move(free).error();
      if (!free->truth(0, 0))
        return failure{table_err::access_denied,
                       "Plik '" + std::string(name) + "' jest używany przez innego użytkownika."};
      std::string old_data = "hlv_t" + std::to_string(old);
      if (auto r = db.exec("DROP TABLE IF EXISTS " + old_data, {}, true); !r) return r;
      if (auto r = db.exec("DELETE FROM hlv_tables WHERE id=$1", {int4(old)}, true); !r) return r;
    }
    auto made = db.run(
        "INSERT INTO hlv_tables(db, name, fields, orders) VALUES($1, $2, $3, $4) "
        "RETURNING id",
        {pg_param::of(db_name), pg_param::of(table_name),
         pg_param::of(cp1250_to_store(format_fields(s.fields))),
         pg_param::of(cp1250_to_store(format_orders(s.orders)))},
        true);
    if (!made) return std::move(made).error();
    long id = made->number(0, 0);
    std::string data = "hlv_t" + std::to_string(id);
    std::string sql = "CREATE TABLE " + data +
                      "(_rec bigint PRIMARY KEY, _del boolean NOT NULL "
                      "DEFAULT false";
    for (std::size_t i = 0; i < s.fields.size(); ++i)
      sql +=
          ", c" + std::to_string(i + 1) + " " + column_type(s.fields[i].type, sql_engine::postgres);
    for (std::size_t o = 1; o <= s.orders.size(); ++o)
      sql += ", _k" + std::to_string(o) + " bytea NOT NULL DEFAULT ''::bytea";
    if (auto r = db.exec(sql + ")", {}, true); !r) return r;
    for (std::size_t o = 1; o <= s.orders.size(); ++o) {
      std::string n = std::to_string(o);
      // The index holds the unmarked rows only, which matches the NOT _del of the reads. _rec in
      // second place gives equal keys a fixed order.
      if (auto r = db.exec("CREATE INDEX " + data + "_o" + n + " ON " + data + "(_k" + n +
                               ", _rec) WHERE NOT _del",
                           {}, true);
          !r)
        return r;
    }
    // The same session sees the table it has just made, though it is not committed yet.
    // insert_sql_ and the keys that add_values() uses are ready only after this call.
    if (auto r = t->prepare(id, s); !r) return r;
    std::vector<pg_param> p;
    record blank = blank_record(s);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      p.clear();
      p.push_back(pg_param::of(static_cast<long>(i) + 1));
      // The list of marks may be absent or shorter than the rows; a row beyond its end is stored
      // as not deleted.
      p.push_back(
          {pg_type::boolean, deleted && i < deleted->size() && (*deleted)[i] ? "t" : "f", false});
      t->add_values(p, rows[i].empty() ? blank : rows[i]);
      if (auto r = db.exec(t->insert_sql_, p, true); !r) return r;
    }
    return db.commit();
  };
  auto done = fill();
  if (!done) db.rollback();
  return done;
}

// Opens a session for this one question and closes it on return.
result<bool> pg_has_table(const table_server& srv, const std::string& database,
                          const std::string& name) {
  pg_connection db;
  if (auto r = db.connect(srv); !r) return std::move(r).error();
  // Makes the catalog if there is none, so that the query below finds a table to read and a new
  // database answers false instead of failing.
  if (auto r = pg_prepare_catalog(db); !r) return std::move(r).error();
  auto r = db.run("SELECT 1 FROM hlv_tables WHERE db=$1 AND name=$2",
                  {pg_param::of(catalog_name(database)), pg_param::of(catalog_name(name))}, false);
  if (!r) return std::move(r).error();
  return r->count() > 0;
}

result<std::vector<std::string>> pg_table_names(const table_server& srv,
                                                const std::string& database) {
  pg_connection db;
  if (auto r = db.connect(srv); !r) return std::move(r).error();
  if (auto r = pg_prepare_catalog(db); !r) return std::move(r).error();
  auto r = db.run("SELECT name FROM hlv_tables WHERE db=$1 ORDER BY name",
                  {pg_param::of(catalog_name(database))}, false);
  if (!r) return std::move(r).error();
  std::vector<std::string> names;
  // The names come back as catalog_name() stored them, trimmed and in upper case, and are turned
  // to Windows-1250 here.
  for (int i = 0; i < r->count(); ++i) names.push_back(store_to_cp1250(r->text(i, 0)));
  return names;
}

}  // namespace hlv
