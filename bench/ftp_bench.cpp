// Opening one intake card costs five FTP operations: the record and the notes fetched, the
// record deleted before it is sent, sent, and the notes deleted. Measured against two real
// servers on loopback, pyftpdlib (argument 0) and pure-ftpd (argument 1, when it can be
// started here).
//
// BM_OpenCardAtPersonsPace opens the card as an advisor does, its steps 300 ms apart, and
// times each; its anchor is one curl process doing the same five operations (their time
// alone, no pause between them). "ratio" is the five operations' time over the curl
// process's (aim: 1 or less), "slowest_ms" the slowest step (aim: under 100 ms; the send's
// delete and upload are one step), "logins" the logins one card costs the server when no
// login is kept from an exchange less than a minute before (then it costs none).
// A step past its aim on a disk that another program keeps busy (a build beside the run) is
// the flush of a record that must survive a power cut, not the exchange: with the folders on
// a memory file system (TMPDIR=/dev/shm/...) the slowest step stays at a few milliseconds.
// HLV_BENCH_EACH=1 prints each card's step times. BM_OpenCard and BM_OpenCardCurlProcesses
// do the same back to back, ours and as five curl processes.
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "exchange/routing.h"
#include "family/net/ftp_client.h"
#include "support/servers.h"
#include "support/test_env.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using clk = std::chrono::steady_clock;

const std::string record(4000, 'z');

double ms_since(clk::time_point t) {
  return std::chrono::duration<double, std::milli>(clk::now() - t).count();
}

// pure-ftpd on a loopback port, one virtual user in a folder of its own. The password is
// kept as a SHA-512 crypt, which the server checks at once (the default of pure-pw takes it
// seconds).
class pure_ftpd {
 public:
  pure_ftpd() {
    std::string tmpl = (fs::temp_directory_path() / "hlv_pure_XXXXXX").string();
    root_ = ::mkdtemp(tmpl.data());
    fs::create_directories(root_ / "home" / "work");
    std::string hash = output("openssl passwd -6 -salt hlvbench " + target_.password);
    if (hash.empty() || ::geteuid() != 0) return;
    // The server works as nobody in its folder.
    for (const auto& p : {root_ / "home", root_ / "home" / "work"})
      if (::chown(p.c_str(), 65534, 65534) != 0) return;
    std::ofstream(root_ / "passwd")
        << "hlvtest:" << hash << ":65534:65534::" << (root_ / "home").string() << "/./"
        << "::::::::::::\n";
    if (std::system(("pure-pw mkdb " + (root_ / "pdb").string() + " -f " +
                     (root_ / "passwd").string() + " >/dev/null 2>&1")
                        .c_str()) != 0)
      return;
    int port = hlv::test::free_loopback_port();
    std::vector<std::string> argv = {"pure-ftpd",
                                     "-l",
                                     "puredb:" + (root_ / "pdb").string(),
                                     "-S",
                                     "127.0.0.1," + std::to_string(port),
                                     "-E",
                                     "-H",
                                     "-4",
                                     "-A"};
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    if (posix_spawnp(&pid_, "pure-ftpd", nullptr, nullptr, args.data(), environ) != 0) {
      pid_ = -1;
      return;
    }
    target_.host = "127.0.0.1:" + std::to_string(port);
    // Up once it answers.
    for (int i = 0; i < 100 && !answers(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ~pure_ftpd() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  bool running() const { return pid_ > 0 && answers(); }
  const hlv::test::ftp_target& target() const { return target_; }

 private:
  static std::string output(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
      char buf[256];
      while (std::fgets(buf, sizeof buf, p)) out += buf;
      ::pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
  }
  bool answers() const {
    return std::system(("curl -s --noproxy '*' -o /dev/null -u hlvtest:" + target_.password +
                        " ftp://" + target_.host + "/")
                           .c_str()) == 0;
  }
  fs::path root_;
  pid_t pid_ = -1;
  hlv::test::ftp_target target_{"", "hlvtest", "Sekret-123", "work/", {}, "", "b_"};
};

struct card_setup {
  hlv::test::test_env env;
  hlv::test::ftp_target ftp;

  explicit card_setup(const hlv::test::ftp_target& target) : ftp(target) {
    hlv::test::use_ftp_exchange(env.rt, ftp);
    fs::create_directories(env.tmp / "doks_000012");
    put_notes();
    hlv::test::write_bytes(env.tmp / "doks_000012" / "z_004711.zlc", record);
    hlv::send_from_advisor_folder(env.rt, "z_004711.zlc", 12);
  }
  // The office's notes file, which each card opening deletes.
  void put_notes() {
    hlv::test::write_bytes(env.tmp / "doks_000012" / "u_004711.zlc", "notes\r\n");
    hlv::send_from_advisor_folder(env.rt, "u_004711.zlc", 12);
    env.ui.clear();
  }
  std::string url(std::string_view name) const {
    return "ftp://" + ftp.host + "/" + ftp.folder + ftp.tag + std::string(name);
  }
};

// The servers, started once: pyftpdlib as the tests start it, pure-ftpd here.
card_setup* setup(int server) {
  static hlv::test::test_ftp py;
  static pure_ftpd pure;
  static card_setup on_py(py.target());
  static std::unique_ptr<card_setup> on_pure =
      pure.running() ? std::make_unique<card_setup>(pure.target()) : nullptr;
  return server == 0 ? &on_py : on_pure.get();
}

// The five operations of one card opening, each step timed into `each` when given.
bool open_card(card_setup& s, std::vector<double>* each, std::chrono::milliseconds pause) {
  bool ok = true;
  auto step = [&](auto&& op) {
    if (each && !each->empty()) std::this_thread::sleep_for(pause);
    auto t = clk::now();
    ok = op() && ok;
    if (each) each->push_back(ms_since(t));
  };
  step([&] { return hlv::fetch_into_advisor_folder(s.env.rt, "z_004711.zlc", 12, false); });
  step([&] { return hlv::fetch_into_advisor_folder(s.env.rt, "u_004711.zlc", 12, false); });
  // The send deletes the record first and then sends it: two operations in one step.
  step([&] { return hlv::send_from_advisor_folder(s.env.rt, "z_004711.zlc", 12); });
  step([&] {
    hlv::delete_from_exchange_folder(s.env.rt, "u_004711.zlc");
    return true;
  });
  return ok;
}

// The five operations as curl command lines: one each, or all five in one process.
struct curl_card {
  std::vector<std::vector<std::string>> ops;
  explicit curl_card(card_setup& s) {
    fs::path dir = s.env.tmp / "curl";
    fs::create_directories(dir);
    hlv::test::write_bytes(dir / "z_004711.zlc", record);
    std::string root = "ftp://" + s.ftp.host + "/";
    // Absolute: one process's later commands run in the folder its transfers entered (the
    // login folder of both servers is their root).
    std::string remote = "/" + s.ftp.folder + s.ftp.tag;
    ops = {{"-o", (dir / "z_got.zlc").string(), s.url("z_004711.zlc")},
           {"-o", (dir / "u_got.zlc").string(), s.url("u_004711.zlc")},
           {"-I", "-o", "/dev/null", "-Q", "DELE " + remote + "z_004711.zlc", root},
           {"-T", (dir / "z_004711.zlc").string(), s.url("z_004711.zlc")},
           {"-I", "-o", "/dev/null", "-Q", "DELE " + remote + "u_004711.zlc", root}};
    // A proxy in the environment must not take the transfers off loopback.
    common = {"curl",      "-s", "-S",
              "--noproxy", "*",  "--disable-epsv",
              "-B",        "-u", s.ftp.user + ":" + s.ftp.password};
  }
  std::vector<std::string> common;
  bool each_alone() const {
    int bad = 0;
    for (const auto& op : ops) {
      std::vector<std::string> a = common;
      a.insert(a.end(), op.begin(), op.end());
      bad |= hlv::bench::run_program(a);
    }
    return bad == 0;
  }
  bool in_one_process() const {
    std::vector<std::string> a = common;
    for (std::size_t i = 0; i < ops.size(); ++i) {
      if (i > 0) {
        a.push_back("--next");
        a.insert(a.end(), common.begin() + 1, common.end());
      }
      a.insert(a.end(), ops[i].begin(), ops[i].end());
    }
    return hlv::bench::run_program(a) == 0;
  }
};

card_setup* server_or_skip(benchmark::State& state) {
  card_setup* s = setup(static_cast<int>(state.range(0)));
  if (!s) state.SkipWithError("pure-ftpd cannot be started here (needs root and openssl)");
  return s;
}

void BM_OpenCardAtPersonsPace(benchmark::State& state) {
  card_setup* s = server_or_skip(state);
  if (!s) return;
  curl_card curl(*s);
  std::vector<double> ours, theirs, slowest, logins;
  for (auto _ : state) {
    std::vector<double> each;
    // As after a pause longer than a kept login lasts.
    hlv::ftp_close_kept_logins();
    std::size_t before = hlv::ftp_logins();
    if (!open_card(*s, &each, std::chrono::milliseconds(300)))
      state.SkipWithError("an operation failed");
    logins.push_back(static_cast<double>(hlv::ftp_logins() - before));
    double total = 0;
    for (double t : each) total += t;
    if (std::getenv("HLV_BENCH_EACH")) {
      for (double t : each) std::fprintf(stderr, "%.1f ", t);
      std::fprintf(stderr, "\n");
    }
    ours.push_back(total);
    slowest.push_back(*std::max_element(each.begin(), each.end()));
    s->put_notes();
    auto t = clk::now();
    if (!curl.in_one_process()) state.SkipWithError("the curl process failed");
    theirs.push_back(ms_since(t));
    s->put_notes();
    state.SetIterationTime(total / 1e3);
  }
  state.counters["ours_ms"] = hlv::bench::median(ours);
  state.counters["curl_one_process_ms"] = hlv::bench::median(theirs);
  state.counters["ratio"] = hlv::bench::median(ours) / hlv::bench::median(theirs);
  state.counters["slowest_ms"] = *std::max_element(slowest.begin(), slowest.end());
  state.counters["logins"] = hlv::bench::median(logins);
}
BENCHMARK(BM_OpenCardAtPersonsPace)
    ->ArgName("pure_ftpd")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

void BM_OpenCard(benchmark::State& state) {
  card_setup* s = server_or_skip(state);
  if (!s) return;
  for (auto _ : state) {
    if (!open_card(*s, nullptr, {})) state.SkipWithError("an operation failed");
    state.PauseTiming();
    s->put_notes();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenCard)->ArgName("pure_ftpd")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OpenCardCurlProcesses(benchmark::State& state) {
  card_setup* s = server_or_skip(state);
  if (!s) return;
  curl_card curl(*s);
  for (auto _ : state) {
    if (!curl.each_alone()) state.SkipWithError("a curl process failed");
    state.PauseTiming();
    s->put_notes();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenCardCurlProcesses)
    ->ArgName("pure_ftpd")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
