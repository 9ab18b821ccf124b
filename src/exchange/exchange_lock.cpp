#include "exchange/exchange_lock.h"

#include <unistd.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include "exchange/ftp_session.h"
#include "exchange/routing.h"
#include "family/core/helpers.h"
#include "workshop/connection.h"

namespace hlv {

namespace fs = std::filesystem;
using steady = std::chrono::steady_clock;

namespace {

// The tokens of locks this run found taken, and since when, by its own clock.
struct lock_sightings {
  std::mutex m;
  std::map<std::string, std::pair<std::string, steady::time_point>> seen;
};

// Whether the lock `where` has carried `token` for at least `stale_s` seconds by this run's
// clock; a new token starts the count again.
bool left_behind(runtime& rt, const std::string& where, const std::string& token, int stale_s) {
  auto& s = rt.part<lock_sightings>();
  std::lock_guard lock(s.m);
  auto now = steady::now();
  auto [it, fresh] = s.seen.try_emplace(where, token, now);
  if (!fresh && it->second.first != token) it->second = {token, now};
  return now - it->second.second >= std::chrono::seconds(stale_s);
}

// The locks this run could not let go of (the server went away in the middle of a send), by
// where they are, with their tokens: finding one of them again, the run knows it for its own
// and removes it at once instead of waiting con_blk seconds for itself.
struct own_leftovers {
  std::mutex m;
  std::map<std::string, std::string> token_at;
};

bool own_leftover(runtime& rt, const std::string& where, const std::string& token) {
  auto& o = rt.part<own_leftovers>();
  std::lock_guard lock(o.m);
  auto it = o.token_at.find(where);
  return it != o.token_at.end() && it->second + "/" == token;
}

void set_leftover(runtime& rt, const std::string& where, const std::string& token, bool left) {
  auto& o = rt.part<own_leftovers>();
  std::lock_guard lock(o.m);
  if (left)
    o.token_at[where] = token;
  else
    o.token_at.erase(where);
}

void forget_sighting(runtime& rt, const std::string& where) {
  auto& s = rt.part<lock_sightings>();
  std::lock_guard lock(s.m);
  s.seen.erase(where);
}

std::string new_token() {
  std::random_device rd;
  std::uniform_int_distribution<unsigned long long> d;
  char buf[40];
  std::snprintf(buf, sizeof buf, "t%llx_%d", d(rd) & 0xffffffffffffULL,
                static_cast<int>(::getpid()));
  return buf;
}

// Sleeps a little, unless the step is stopped meanwhile.
void pause_within(exchange_step& step, std::chrono::milliseconds total) {
  auto until = steady::now() + total;
  while (steady::now() < until && !step.stopped())
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// The one storage behind a lock: the FTP folder or the share.
struct lock_site {
  virtual ~lock_site() = default;
  enum class made { yes, taken, refused, lost };
  virtual made make(const std::string& folder) = 0;
  // The entries of the lock folder; false when it cannot be listed.
  virtual bool list(const std::string& folder, std::vector<std::string>& out) = 0;
  virtual bool remove(const std::string& folder) = 0;
};

// Where a lock is, as the run's memory of locks names it.
std::string where_of(const runtime& rt, const std::string& folder) {
  if (exchange_mode_now(rt) == exchange_mode::ftp) return "ftp:" + exchange_ftp_name(rt, folder);
  return "share:" + rt.resolve(exchange_share_name(rt, folder)).string();
}

struct ftp_site : lock_site {
  ftp_site(exchange_step& step, bool anyway) : s(step, anyway) {}
  ftp_session s;
  made make(const std::string& folder) override {
    if (!s.ok()) return made::lost;
    if (ftp_create_directory(s.conn(), s.remote(folder))) return made::yes;
    if (s.lost()) return made::lost;
    switch (ftp_presence_of(s.conn(), s.remote(folder))) {
      case ftp_presence::present:
        return made::taken;
      case ftp_presence::absent:
        return made::refused;
      case ftp_presence::unknown:
        break;
    }
    return s.lost() ? made::lost : made::refused;
  }
  bool list(const std::string& folder, std::vector<std::string>& out) override {
    if (!s.ok()) return false;
    return ftp_find_files(s.conn(), s.remote(folder) + "/*", [&](const ftp_entry& e) {
      if (e.name != "." && e.name != "..") out.push_back(e.name);
    });
  }
  bool remove(const std::string& folder) override {
    return s.ok() && ftp_remove_directory(s.conn(), s.remote(folder));
  }
};

struct share_site : lock_site {
  explicit share_site(exchange_step& step) : rt(step.rt()), step_(step) {}
  runtime& rt;
  exchange_step& step_;
  fs::path path(const std::string& folder) const {
    return rt.resolve(exchange_share_name(rt, folder));
  }
  made make(const std::string& folder) override {
    std::error_code ec;
    if (fs::create_directory(path(folder), ec)) return made::yes;
    if (!ec) return made::taken;
    // The share itself gone is an exchange away; a lock folder gone (a token looked for in a
    // lock another tablet removed) is only a refusal.
    if (!fs::is_directory(rt.resolve(fun_pth(connection(rt).share_folder)), ec)) {
      step_.mark_unreachable();
      return made::lost;
    }
    return made::refused;
  }
  bool list(const std::string& folder, std::vector<std::string>& out) override {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(path(folder), ec))
      out.push_back(e.path().filename().string());
    return !ec;
  }
  bool remove(const std::string& folder) override {
    std::error_code ec;
    return fs::remove(path(folder), ec);
  }
};

// `anyway`: also when the step has given up on the exchange (the lock's release).
std::unique_ptr<lock_site> site_for(exchange_step& step, bool anyway = false) {
  if (exchange_mode_now(step.rt()) == exchange_mode::ftp)
    return std::make_unique<ftp_site>(step, anyway);
  return std::make_unique<share_site>(step);
}

}  // namespace

std::string lock_folder_name(std::string_view name) {
  return "hlvlock_" + std::string(name);
}

std::string locked_temporary_name(std::string_view name) {
  return "hlvtmp_" + std::string(name) + ".tmp";
}

exchange_lock::exchange_lock(exchange_step& step, std::string_view name, int patience_ms)
    : step_(step), name_(name), folder_(lock_folder_name(name)), token_(new_token()) {
  if (exchange_mode_now(step_.rt()) == exchange_mode::none || step_.unreachable()) return;
  const auto give_up = steady::now() + std::chrono::milliseconds(patience_ms);
  const std::string mine = folder_ + "/" + token_;
  for (;;) {
    // A session an attempt: between attempts the login goes back to the kept ones.
    auto site = site_for(step_);
    switch (site->make(folder_)) {
      case lock_site::made::yes:
        if (site->make(mine) == lock_site::made::yes) {
          forget_sighting(step_.rt(), where_of(step_.rt(), folder_));
          state_ = state::held;
        } else {
          site->remove(folder_);
          state_ = step_.unreachable() ? state::unreachable : state::refused;
        }
        return;
      case lock_site::made::lost:
        state_ = state::unreachable;
        return;
      case lock_site::made::refused:
        state_ = state::refused;
        return;
      case lock_site::made::taken:
        break;
    }
    // The holder's token; a lock with more in it counts as one taking all the same.
    std::vector<std::string> inside;
    if (!site->list(folder_, inside) && step_.unreachable()) {
      state_ = state::unreachable;
      return;
    }
    std::string token;
    for (const auto& e : inside) token += e + "/";
    std::string where = where_of(step_.rt(), folder_);
    bool ours = own_leftover(step_.rt(), where, token);
    if (ours || left_behind(step_.rt(), where, token, exchange_lock_stale_seconds(step_.rt()))) {
      // The listing may be old by now: another tablet may have removed that lock meanwhile and
      // a third taken the lock anew. So the token seen goes first, by its name: of the tablets
      // that found it left behind one alone removes it, and a lock taken anew holds another
      // token and stays. Only then the lock folder goes, which fails while it holds anything.
      bool removed = inside.empty() || site->remove(folder_ + "/" + inside.front());
      if (removed) {
        for (std::size_t i = 1; i < inside.size(); ++i) site->remove(folder_ + "/" + inside[i]);
        site->remove(folder_);
      }
      forget_sighting(step_.rt(), where);
      if (ours) set_leftover(step_.rt(), where, {}, false);
      if (removed) continue;
    }
    if (steady::now() >= give_up || step_.unreachable()) {
      state_ = step_.unreachable() ? state::unreachable : state::busy;
      return;
    }
    site.reset();
    pause_within(step_, std::chrono::milliseconds(200));
  }
}

exchange_lock::~exchange_lock() {
  release();
}

bool exchange_lock::still_held() {
  if (state_ != state::held) return false;
  auto site = site_for(step_);
  switch (site->make(folder_ + "/" + token_)) {
    case lock_site::made::taken:
      return true;
    case lock_site::made::yes:
      // Somebody took the lock for one left behind; the folder just made is not ours to keep.
      site->remove(folder_ + "/" + token_);
      state_ = state::busy;
      return false;
    default:
      return false;
  }
}

void exchange_lock::release() {
  if (state_ != state::held) return;
  state_ = state::busy;
  // A server lost in the middle gets no more tries: the other tablets remove the lock after
  // con_blk seconds. After the user's stop or at the end of the step's time, the release has
  // a few seconds of its own (kept out of the step's time), since a lock left would hold the
  // other tablets back that long.
  bool gone = false;
  if (!step_.unreachable() || step_.stopped()) {
    transfer_limits l;
    l.deadline = steady::now() + std::chrono::seconds(release_seconds);
    transfer_limits_scope scope(l);
    auto site = site_for(step_, true);
    gone = site->remove(folder_ + "/" + token_) && site->remove(folder_);
  }
  set_leftover(step_.rt(), where_of(step_.rt(), folder_), token_, !gone);
}

}  // namespace hlv
