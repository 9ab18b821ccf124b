// The table layer on a PostgreSQL server against libpq doing the same work with plain
// prepared statements on the same server, side by side in the same run: a seek on an order,
// an append committed to the server, and a scan of every record at 10 000 records shared
// and at 10 000 and 100 000 records used exclusively. The server is one of the benchmark's own on
// loopback, started as the tests start theirs (scripts/pg_test_server). Each benchmark reports
// "ratio", the median time of the layer over the median time of the plain statements, in elapsed
// time (the server is another process).
#include <libpq-fe.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <random>

#include "bench_support.h"
#include "family/core/clock.h"
#include "family/core/helpers.h"
#include "family/core/recording_port.h"
#include "family/core/runtime.h"
#include "family/tables/detail/pg_table.h"
#include "family/tables/table_registry.h"
#include "family/tables/table_server.h"
#include "support/pg_server.h"
#include "support/test_env.h"
#include "table_samples.h"

namespace {

namespace fs = std::filesystem;
using hlv::bench::side_by_side;
using hlv::bench::timing;

const char* const database = "BENCH";

struct server {
  server()
      : own(fs::temp_directory_path() / ("hlv_pg_bench_" + std::to_string(::getpid()))),
        db(own.ok() ? std::make_unique<hlv::test::server_database>(own.settings()) : nullptr) {
    s = hlv::bench::bench_structure();
  }
  bool ok() const { return db && db->ok(); }
  hlv::test::pg_server own;
  std::unique_ptr<hlv::test::server_database> db;
  hlv::table_structure s;
};

server& the_server() {
  static server srv;
  return srv;
}

// The server table of the family table `name` ("hlv_t<id>"), for the plain statements.
std::string data_table(const hlv::table_server& srv, const std::string& name) {
  hlv::pg_connection c;
  if (!c.connect(srv)) return {};
  auto r = c.run("SELECT id FROM hlv_tables WHERE name=$1", {hlv::pg_param::of(name)}, false);
  if (!r || r->count() != 1) return {};
  return "hlv_t" + std::string(r->text(0, 0));
}

// The table "big<records>" (table_samples.h).
void make_big(long records) {
  static std::map<long, bool> made;
  if (made[records]) return;
  made[records] = true;
  hlv::pg_write_table(the_server().db->settings(), database, "big" + std::to_string(records),
                      the_server().s, hlv::bench::bench_rows(records), nullptr);
}

// A workstation with the database's settings in its folder.
struct layer {
  layer() : rt(ui, clk, tmp.path()) {
    fs::create_directories(tmp / "family");
    rt.set_family_folder(tmp / "family");
    hlv::save_table_server(rt, database, the_server().db->settings());
  }
  hlv::test::temp_folder tmp;
  hlv::recording_port ui;
  hlv::system_clock clk;
  hlv::runtime rt;
};

// A plain connection, as the layer signs in (commits wait for the server's disk).
struct plain {
  plain() {
    const auto& s = the_server().db->settings();
    std::string port = std::to_string(s.port);
    const char* keys[] = {"host", "port", "dbname", "user", "password", "options", nullptr};
    const char* values[] = {s.host.c_str(), port.c_str(),       s.base.c_str(),
                            s.user.c_str(), s.password.c_str(), "-c synchronous_commit=on",
                            nullptr};
    c = PQconnectdbParams(keys, values, 0);
  }
  ~plain() { PQfinish(c); }
  void prepare(const std::string& sql) { PQclear(PQprepare(c, "s", sql.c_str(), 0, nullptr)); }
  // The prepared statement with text parameters; false unless it gave `status`.
  bool run(std::vector<std::string> params, ExecStatusType status, PGresult** keep = nullptr) {
    std::vector<const char*> v;
    for (const auto& p : params) v.push_back(p.c_str());
    PGresult* r = PQexecPrepared(c, "s", static_cast<int>(v.size()), v.data(), nullptr, nullptr, 0);
    bool ok = PQresultStatus(r) == status;
    if (keep)
      *keep = r;
    else
      PQclear(r);
    return ok;
  }
  PGconn* c = nullptr;
};

// What the layer gives of a record: every field of the row taken.
void take_row(PGresult* r, int row) {
  for (int c = 1; c <= 4; ++c) benchmark::DoNotOptimize(PQgetvalue(r, row, c));
}

bool ready(benchmark::State& state) {
  if (the_server().ok()) return true;
  state.SkipWithError(("no table server: " + the_server().own.why()).c_str());
  return false;
}

constexpr long seek_records = 100000;
constexpr int seeks_per_sample = 500;

void BM_ServerSeek(benchmark::State& state) {
  if (!ready(state)) return;
  make_big(seek_records);
  std::string name = "big" + std::to_string(seek_records);
  layer l;
  hlv::table* t = l.rt.tables().open(name, {});
  if (!t || !t->set_order(1)) return state.SkipWithError("open");
  plain pl;
  pl.prepare("SELECT _rec, c1, c2, c3, c4, _k1 FROM " +
             data_table(the_server().db->settings(), "BIG100000") +
             " WHERE NOT _del AND _k1>=convert_to($1, 'UTF8') ORDER BY _k1, _rec LIMIT 1");
  std::mt19937 rnd_plain(7), rnd_layer(7);
  side_by_side(
      state, timing::elapsed,
      [&] {
        for (int i = 0; i < seeks_per_sample; ++i) {
          PGresult* r = nullptr;
          if (!pl.run({hlv::bench::bench_key(rnd_plain, seek_records)}, PGRES_TUPLES_OK, &r) ||
              PQntuples(r) != 1)
            state.SkipWithError("not found");
          take_row(r, 0);
          PQclear(r);
        }
      },
      [&] { hlv::bench::seek_sample(state, *t, seeks_per_sample, rnd_layer, seek_records); });
}
BENCHMARK(BM_ServerSeek)->UseManualTime()->Iterations(11)->Unit(benchmark::kMillisecond);

constexpr int appends_per_sample = 50;

void BM_ServerAppend(benchmark::State& state) {
  if (!ready(state)) return;
  const auto& srv = the_server().db->settings();
  hlv::pg_write_table(srv, database, "app", the_server().s, {}, nullptr);
  hlv::pg_write_table(srv, database, "plain", the_server().s, {}, nullptr);
  layer l;
  hlv::table* t = l.rt.tables().open("app", {});
  if (!t) return state.SkipWithError("open");
  plain pl;
  // The plain append numbers its record from the table as the layer does, in one statement.
  std::string data = data_table(srv, "PLAIN");
  pl.prepare("INSERT INTO " + data +
             "(_rec, _del, c1, c2, c3, c4, _k1) SELECT coalesce(max(_rec), 0) + 1, false, $1, "
             "'Nowy kontrahent', 1.5, NULL, convert_to($1, 'UTF8') FROM " +
             data);
  int plain_n = 0, layer_n = 0;
  side_by_side(
      state, timing::elapsed,
      [&] {
        for (int i = 0; i < appends_per_sample; ++i)
          if (!pl.run({hlv::strzero(++plain_n, 8)}, PGRES_COMMAND_OK))
            state.SkipWithError("insert");
      },
      [&] { hlv::bench::append_sample(state, *t, appends_per_sample, layer_n); });
}
BENCHMARK(BM_ServerAppend)->UseManualTime()->Iterations(11)->Unit(benchmark::kMillisecond);

// Every record in key order, each field taken; the table used shared (one read a record, so
// that each is as stored when given) or exclusively (read ahead in batches).
void BM_ServerScan(benchmark::State& state) {
  if (!ready(state)) return;
  long records = state.range(0);
  make_big(records);
  std::string name = "big" + std::to_string(records);
  layer l;
  hlv::open_request req;
  if (state.range(1)) req.mode = hlv::open_mode::exclusive;
  hlv::table* t = l.rt.tables().open(name, req);
  if (!t || !t->set_order(1)) return state.SkipWithError("open");
  plain pl;
  pl.prepare("SELECT _rec, c1, c2, c3, c4, _k1 FROM " +
             data_table(the_server().db->settings(), "BIG" + std::to_string(records)) +
             " WHERE NOT _del ORDER BY _k1, _rec");
  side_by_side(
      state, timing::elapsed,
      [&] {
        PGresult* r = nullptr;
        if (!pl.run({}, PGRES_TUPLES_OK, &r) || PQntuples(r) != records)
          state.SkipWithError("count");
        for (int i = 0; i < PQntuples(r); ++i) take_row(r, i);
        PQclear(r);
      },
      [&] { hlv::bench::scan_sample(state, *t, records); });
}
BENCHMARK(BM_ServerScan)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ArgNames({"records", "exclusive"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
