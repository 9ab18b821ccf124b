// Opening one intake card costs five FTP operations: the record and the notes fetched, the
// record deleted before it is sent, sent, and the notes deleted. Ours should cost no more than
// curl doing the same five as separate processes, which is what a script would do.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "exchange/routing.h"
#include "support/servers.h"
#include "support/test_env.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string record(4000, 'z');

struct card_setup {
  hlv::test::test_ftp server;
  hlv::test::test_env env;
  const hlv::test::ftp_target& ftp = server.target();

  card_setup() {
    auto& v = env.rt.vars();
    v.set("con_name", ftp.host);
    v.set("con_uid", ftp.user);
    v.set("con_pwd", ftp.password);
    v.set("con_fol", ftp.folder + ftp.tag);
    v.set("con_on", 1.0);
    fs::create_directories(env.tmp / "doks_000012");
    put_notes();
    hlv::test::write_bytes(env.tmp / "doks_000012" / "z_004711.zlc", record);
    hlv::send_from_advisor_folder(env.rt, "z_004711.zlc", 12);
  }
  // The office's notes file, which each card opening deletes.
  void put_notes() {
    hlv::test::write_bytes(env.tmp / "doks_000012" / "u_004711.zlc", "notes\r\n");
    hlv::send_from_advisor_folder(env.rt, "u_004711.zlc", 12);
  }
  std::string url(std::string_view name) const {
    return "ftp://" + ftp.host + "/" + ftp.folder + ftp.tag + std::string(name);
  }
};

card_setup& setup() {
  static card_setup s;
  return s;
}

void BM_OpenCardOurs(benchmark::State& state) {
  auto& s = setup();
  for (auto _ : state) {
    auto z = hlv::fetch_into_advisor_folder(s.env.rt, "z_004711.zlc", 12, false);
    auto u = hlv::fetch_into_advisor_folder(s.env.rt, "u_004711.zlc", 12, false);
    bool sent = hlv::send_from_advisor_folder(s.env.rt, "z_004711.zlc", 12);
    hlv::delete_from_exchange_folder(s.env.rt, "u_004711.zlc");
    if (!z || !u || !sent) state.SkipWithError("an operation failed");
    state.PauseTiming();
    s.put_notes();
    s.env.ui.clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenCardOurs)->Unit(benchmark::kMillisecond);

int run(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, "curl", nullptr, nullptr, args.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_OpenCardCurlProcesses(benchmark::State& state) {
  auto& s = setup();
  fs::path dir = s.env.tmp / "curl";
  fs::create_directories(dir);
  hlv::test::write_bytes(dir / "z_004711.zlc", record);
  std::string login = s.ftp.user + ":" + s.ftp.password;
  std::string root = "ftp://" + s.ftp.host + "/";
  std::string remote = s.ftp.folder + s.ftp.tag;
  // A proxy in the environment must not take the transfers off loopback.
  std::vector<std::string> common = {"curl",           "-s", "-S", "--noproxy", "*",
                                     "--disable-epsv", "-B", "-u", login};
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> a = common;
    a.insert(a.end(), more.begin(), more.end());
    return a;
  };
  for (auto _ : state) {
    int bad = 0;
    bad |= run(with({"-o", (dir / "z_got.zlc").string(), s.url("z_004711.zlc")}));
    bad |= run(with({"-o", (dir / "u_got.zlc").string(), s.url("u_004711.zlc")}));
    bad |= run(with({"-I", "-o", "/dev/null", "-Q", "DELE " + remote + "z_004711.zlc", root}));
    bad |= run(with({"-T", (dir / "z_004711.zlc").string(), s.url("z_004711.zlc")}));
    bad |= run(with({"-I", "-o", "/dev/null", "-Q", "DELE " + remote + "u_004711.zlc", root}));
    if (bad) state.SkipWithError("a curl process failed");
    state.PauseTiming();
    s.put_notes();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenCardCurlProcesses)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
