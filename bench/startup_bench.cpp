// From the start of the program to its board mapped on the X display, beside a minimal Qt
// Widgets program to its window mapped, started in turn on the same display. "ratio" is the
// program's median time over the minimal one's (aim: 1.5 or less). Needs DISPLAY: run it
// under Xvfb without a window manager (the maps are watched on the root window).
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "support/program_start.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own for the program's start, removed afterwards.
struct start_folder {
  fs::path root;
  start_folder() {
    std::string tmpl = (fs::temp_directory_path() / "hlv_start_XXXXXX").string();
    root = ::mkdtemp(tmpl.data());
    hlv::test::make_program_start(root, false);
  }
  ~start_folder() { fs::remove_all(root); }
};

// Starts `program` in `folder` and gives the seconds until a top-level window whose name
// begins with `name` is mapped (negative when none is within ten seconds); the program is
// then ended.
double until_mapped(const std::string& program, const fs::path& folder, const fs::path& home,
                    const std::string& name) {
  xcb_connection_t* c = nullptr;
  // The server may refuse a connection for a moment after the last program's ended.
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (c) xcb_disconnect(c);
    c = xcb_connect(nullptr, nullptr);
    if (!xcb_connection_has_error(c)) break;
    ::usleep(20000);
  }
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    return -1;
  }
  ::fcntl(xcb_get_file_descriptor(c), F_SETFD, FD_CLOEXEC);  // not the program's
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(c);
  double start = hlv::bench::seconds();
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    ::setenv("HALVIK_HOME", home.c_str(), 1);
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  double took = -1;
  while (took < 0 && hlv::bench::seconds() - start < 10) {
    std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> e(xcb_poll_for_event(c), &std::free);
    if (!e) {
      if (xcb_connection_has_error(c)) break;
      ::usleep(100);
      continue;
    }
    if ((e->response_type & 0x7f) != XCB_MAP_NOTIFY) continue;
    double at = hlv::bench::seconds();
    auto* map = reinterpret_cast<xcb_map_notify_event_t*>(e.get());
    if (hlv::test::x_window_name(c, map->window).rfind(name, 0) == 0) took = at - start;
  }
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
  xcb_disconnect(c);
  return took;
}

void BM_StartUntilBoardMapped(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY: run under Xvfb");
    return;
  }
  std::vector<double> program, minimal;
  for (auto _ : state) {
    // A folder of its own for every start: an ended run leaves nothing to the next.
    start_folder f;
    double m = until_mapped(HLV_MINIMAL_QT, f.root, f.root / "home", "minimal Qt");
    double p = until_mapped(HLV_PROGRAM, f.root / "start", f.root / "home", "HLV_KPR_T  (");
    if (m < 0 || p < 0) {
      state.SkipWithError("a window was not mapped");
      return;
    }
    minimal.push_back(m);
    program.push_back(p);
    state.SetIterationTime(p);
  }
  state.counters["minimal_ms"] = hlv::bench::median(minimal) * 1e3;
  state.counters["program_ms"] = hlv::bench::median(program) * 1e3;
  state.counters["ratio"] = hlv::bench::median(program) / hlv::bench::median(minimal);
}
BENCHMARK(BM_StartUntilBoardMapped)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

}  // namespace

BENCHMARK_MAIN();
