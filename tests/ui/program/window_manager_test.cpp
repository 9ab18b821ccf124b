// ctest: integration
// The program itself on an X server of its own under a real window manager (openbox): the
// board gets no frame and no window buttons from it, and the window manager's close request
// ends the work as "Koniec pracy" does, instead of leaving a program nobody can end. And on
// one without a window manager, where nothing but the program orders its windows: a notice
// stays over the board.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/program_start.h"
#include "support/test_env.h"

namespace hlv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::optional<std::string> on_path(const char* name) {
  for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
    std::string p = std::string(dir) + "/" + name;
    if (::access(p.c_str(), X_OK) == 0) return p;
  }
  return std::nullopt;
}

// A child process; `env` is added to the test's environment, `folder` is its working folder.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
            const fs::path& folder = {}, int keep_fd = -1) {
  pid_t pid = ::fork();
  if (pid != 0) return pid;
  if (!folder.empty() && ::chdir(folder.c_str()) != 0) ::_exit(126);
  for (const auto& e : env) ::putenv(::strdup(e.c_str()));
  if (keep_fd < 0) {
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
  }
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  ::execv(args[0], args.data());
  ::_exit(127);
}

// Whether `pid` ended within `limit`, and how.
std::optional<int> ended_within(pid_t pid, std::chrono::milliseconds limit) {
  auto until = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (std::chrono::steady_clock::now() < until) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(20ms);
  }
  return std::nullopt;
}

void stop(pid_t pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  if (!ended_within(pid, 3s)) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  auto cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
      xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
  return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The 32-bit values of a window's property; empty when it has none.
std::vector<std::uint32_t> cardinals(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property,
                                     xcb_atom_t type) {
  auto cookie = xcb_get_property(c, 0, w, property, type, 0, 64);
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> r(
      xcb_get_property_reply(c, cookie, nullptr), &std::free);
  if (!r || r->format != 32) return {};
  auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
  return {v, v + xcb_get_property_value_length(r.get()) / 4};
}

// A viewable window anywhere below `w` whose name begins with `prefix`.
xcb_window_t find_viewable(xcb_connection_t* c, xcb_window_t w, const std::string& prefix) {
  std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
      xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr), &std::free);
  if (!tree) return XCB_WINDOW_NONE;
  xcb_window_t* kids = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> a(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, kids[i]), nullptr),
        &std::free);
    if (a && a->map_state == XCB_MAP_STATE_VIEWABLE &&
        test::x_window_name(c, kids[i]).rfind(prefix, 0) == 0)
      return kids[i];
    if (xcb_window_t found = find_viewable(c, kids[i], prefix)) return found;
  }
  return XCB_WINDOW_NONE;
}

template <class F>
bool wait_for(F&& done, std::chrono::milliseconds limit) {
  auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    if (done()) return true;
    std::this_thread::sleep_for(50ms);
  }
  return done();
}

// An X server of the test's own with openbox managing it, or with no window manager at all.
struct managed_display {
  pid_t server = -1, manager = -1;
  std::string display;
  xcb_connection_t* c = nullptr;
  xcb_window_t root = XCB_WINDOW_NONE;
  std::string why;
  bool managed;

  explicit managed_display(bool with_manager = true) : managed(with_manager) {
    auto xvfb = on_path("Xvfb"), openbox = on_path("openbox");
    if (!xvfb || (managed && !openbox)) {
      why = "Xvfb or openbox is not installed";
      return;
    }
    int fds[2];
    if (::pipe(fds) != 0) return;
    server = spawn({*xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
                    "-nolisten", "tcp"},
                   {}, {}, fds[1]);
    ::close(fds[1]);
    char buf[32] = {};
    ssize_t n = ::read(fds[0], buf, sizeof buf - 1);
    ::close(fds[0]);
    if (n <= 0) {
      why = "Xvfb did not start";
      return;
    }
    display = ":" + std::string(buf, static_cast<std::size_t>(n));
    while (!display.empty() && (display.back() == '\n' || display.back() == ' '))
      display.pop_back();
    c = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(c)) {
      why = "no connection to " + display;
      return;
    }
    ::fcntl(xcb_get_file_descriptor(c), F_SETFD, FD_CLOEXEC);
    root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    if (!managed) return;
    manager = spawn({*openbox}, {"DISPLAY=" + display});
    xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK");
    if (!wait_for([&] { return !cardinals(c, root, check, XCB_ATOM_WINDOW).empty(); }, 10s))
      why = "openbox did not take the display";
  }
  ~managed_display() {
    if (c) xcb_disconnect(c);
    stop(manager);
    stop(server);
  }
  bool ready() const { return why.empty() && c && (!managed || manager > 0); }
};

// The windows that are children of the root, from the bottom of the stack to its top.
std::vector<xcb_window_t> stacking(xcb_connection_t* c, xcb_window_t root) {
  std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
      xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr), &std::free);
  if (!tree) return {};
  xcb_window_t* kids = xcb_query_tree_children(tree.get());
  return {kids, kids + xcb_query_tree_children_length(tree.get())};
}

TEST(WindowManager, TheBoardHasNoWindowButtonsAndItsCloseRequestEndsTheWork) {
  managed_display x;
  if (!x.ready() && x.why == "Xvfb or openbox is not installed") GTEST_SKIP() << x.why;
  ASSERT_TRUE(x.ready()) << x.why;
  test::temp_folder tmp;
  fs::path start = test::make_program_start(tmp.path(), true);
  pid_t program = spawn({HLV_PROGRAM},
                        {"DISPLAY=" + x.display, "QT_QPA_PLATFORM=xcb",
                         "HALVIK_HOME=" + (tmp.path() / "home").string()},
                        start);
  xcb_window_t board = XCB_WINDOW_NONE;
  ASSERT_TRUE(wait_for(
      [&] { return (board = find_viewable(x.c, x.root, "HLV_KPR_T  (")) != XCB_WINDOW_NONE; }, 15s))
      << "the board was not shown";

  // The window manager tells how much frame it drew around the board: none.
  xcb_atom_t extents = atom(x.c, "_NET_FRAME_EXTENTS");
  ASSERT_TRUE(
      wait_for([&] { return !cardinals(x.c, board, extents, XCB_ATOM_CARDINAL).empty(); }, 5s));
  EXPECT_EQ(cardinals(x.c, board, extents, XCB_ATOM_CARDINAL),
            (std::vector<std::uint32_t>{0, 0, 0, 0}));

  // The close request as a task bar or Alt+F4 gives it: through the window manager.
  xcb_client_message_event_t close{};
  close.response_type = XCB_CLIENT_MESSAGE;
  close.format = 32;
  close.window = board;
  close.type = atom(x.c, "_NET_CLOSE_WINDOW");
  close.data.data32[0] = XCB_CURRENT_TIME;
  close.data.data32[1] = 2;  // from a pager or task bar
  xcb_send_event(x.c, 0, x.root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&close));
  xcb_flush(x.c);
  std::optional<int> status = ended_within(program, 10s);
  if (!status) stop(program);
  ASSERT_TRUE(status) << "the program kept running after the close request";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
}

// Without a window manager only the program's own raises order its windows. The outbox
// round at the board's start ends with a notice, and then the board draws its counts and
// raises itself to take the keys: the notice must stay over it all the time it is shown.
TEST(WindowManager, WithoutOneTheOutboxNoticeStaysOverTheBoardThatRaisedItself) {
  managed_display x(false);
  if (!x.ready() && x.why == "Xvfb or openbox is not installed") GTEST_SKIP() << x.why;
  ASSERT_TRUE(x.ready()) << x.why;
  test::temp_folder tmp;
  fs::path start = test::make_program_start(tmp.path(), true);
  // One intake waits, and the exchange folder cannot be reached: the round's notice says so
  // for five seconds.
  fs::create_directories(start / "dane" / "doks_000012");
  std::ofstream(start / "dane" / "doks_000012" / "z_004702.zlc") << "record\r\n";
  fs::remove_all(tmp.path() / "share");
  pid_t program = spawn({HLV_PROGRAM},
                        {"DISPLAY=" + x.display, "QT_QPA_PLATFORM=xcb",
                         "HALVIK_HOME=" + (tmp.path() / "home").string()},
                        start);
  // "Przyjęcia czekające na wysłanie: 1. ...": WM_NAME carries the letters beyond ASCII in
  // the X server's own encoding.
  const std::string notice_name = "Przyj";
  xcb_window_t board = XCB_WINDOW_NONE, notice = XCB_WINDOW_NONE;
  ASSERT_TRUE(wait_for(
      [&] { return (board = find_viewable(x.c, x.root, "HLV_KPR_T  (")) != XCB_WINDOW_NONE; }, 15s))
      << "the board was not shown";
  ASSERT_TRUE(wait_for(
      [&] { return (notice = find_viewable(x.c, x.root, notice_name)) != XCB_WINDOW_NONE; }, 15s))
      << "the round's notice was not shown";

  // Looked at for a second and a half of its five, from its first showing on, which covers
  // the board's drawing after the round.
  int looks = 0;
  std::string below;
  const auto until = std::chrono::steady_clock::now() + 1500ms;
  while (std::chrono::steady_clock::now() < until && below.empty()) {
    const std::vector<xcb_window_t> order = stacking(x.c, x.root);
    auto at = [&](xcb_window_t w) { return std::find(order.begin(), order.end(), w); };
    if (!find_viewable(x.c, x.root, notice_name)) break;
    ++looks;
    if (at(notice) == order.end() || at(board) == order.end() || at(notice) < at(board))
      below = "the notice lay under the board at look " + std::to_string(looks);
    std::this_thread::sleep_for(50ms);
  }
  stop(program);
  EXPECT_EQ(below, "");
  EXPECT_GE(looks, 5);
}

}  // namespace
}  // namespace hlv
