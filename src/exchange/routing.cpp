#include "exchange/routing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

#include "exchange/exchange_lock.h"
#include "family/core/helpers.h"
#include "family/files/files.h"
#include "family/net/internet.h"
#include "family/net/net_options.h"
#include "workshop/advisors.h"
#include "workshop/connection.h"

namespace hlv {

namespace fs = std::filesystem;

namespace {

struct ftp_login {
  std::string host, user, password;
};

ftp_login login_of(const runtime& rt) {
  connection_settings c = connection(rt);
  return {std::string(trim(c.server)), std::string(trim(c.user)), std::string(trim(c.password))};
}

// The name a file is written under: an existing file whose name differs only in letter case
// is the same file on the share's and the family's systems, so that one is replaced.
fs::path target_for(const fs::path& wanted) {
  auto found = find_existing(wanted);
  return found ? *found : wanted;
}

// Whether `copy` is already the copy of `source` that a fetch made: the same size and the
// source's modification time, which the fetch gave it. A source written again has a later
// time, unless it was written within the clock's granularity of the time the copy was made;
// so a copy made less than two seconds after the source's time is never trusted.
bool is_fetched_copy(const fs::path& source, const fs::path& copy) {
  struct stat s {
  }, c{};
  if (::stat(source.c_str(), &s) != 0 || ::stat(copy.c_str(), &c) != 0) return false;
  if (!S_ISREG(s.st_mode) || !S_ISREG(c.st_mode) || s.st_size != c.st_size) return false;
  if (s.st_mtim.tv_sec != c.st_mtim.tv_sec || s.st_mtim.tv_nsec != c.st_mtim.tv_nsec) return false;
  return c.st_ctim.tv_sec > s.st_mtim.tv_sec + 2;
}

// Copies made by share fetches of the run that are in place but not yet on the disk. The
// run's end waits for them.
struct unsettled_copies {
  std::mutex m;
  std::condition_variable done;
  int count = 0;
  void wait() {
    std::unique_lock lock(m);
    done.wait(lock, [this] { return count == 0; });
  }
  ~unsettled_copies() { wait(); }
};

// Takes the open copy `fd` to the disk with its folder and then gives it the source's
// modification time, which is what is_fetched_copy trusts: a copy that a crash caught before
// it was on the disk never carries that time, so the next fetch makes it again. `replaced`,
// when open, is the copy this one replaced, closed here too. Runs beside the caller, since
// each of these costs about as much as the copy itself for a long list.
void settle_in_background(unsettled_copies& u, int fd, timespec source_mtime, int replaced,
                          fs::path folder) {
  {
    std::lock_guard lock(u.m);
    ++u.count;
  }
  auto settle = [&u, fd, source_mtime, replaced, folder = std::move(folder)] {
    if (replaced >= 0) ::close(replaced);
    if (::fsync(fd) == 0) {
      sync_folder(folder);
      const timespec times[2] = {{0, UTIME_OMIT}, source_mtime};
      ::futimens(fd, times);
    }
    ::close(fd);
    std::lock_guard lock(u.m);
    if (--u.count == 0) u.done.notify_all();
  };
  try {
    std::thread(settle).detach();
  } catch (const std::system_error&) {
    settle();  // no thread to be had: the caller waits for the disk
  }
}

// Copies a file under a temporary name beside the target and renames it into place, so
// that the office and a later run see the old file or the new one, never a part. With
// `settle` the copy is renamed into place first and settled beside the caller, given the
// source's time (settle_in_background); else it is on the disk before it is renamed.
// `temporary`, when given, is the temporary name, which only this caller writes at the time
// (a file sent under its lock): a copy cut short there is replaced by the next one. With
// `still_ours` the rename happens only when it says yes.
bool copy_whole(const fs::path& from, const fs::path& to, std::string& error,
                unsettled_copies* settle = nullptr, const fs::path* temporary = nullptr,
                const std::function<bool()>& still_ours = {}) {
  const bool source_time = settle != nullptr;
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    error = system_error_text(errno);
    return false;
  }
  fs::path tmp = temporary ? *temporary : temp_name_beside(to);
  int out =
      ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (temporary ? O_TRUNC : O_EXCL), 0644);
  if (out < 0) {
    error = system_error_text(errno);
    ::close(in);
    return false;
  }
  int e = 0;
  // The kernel copies on its own where it can (as cp does), without the bytes passing
  // through here; where it cannot for these two files (another file system, a share that
  // does not offer it), the bytes are read and written.
  bool by_kernel = true;
  for (;;) {
    ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, std::size_t{1} << 30, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ||
                  errno == EBADF)) {
      by_kernel = false;
      break;
    }
    if (n < 0) e = errno;
    if (n <= 0) break;
  }
  char buf[65536];
  for (; !by_kernel && e == 0;) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      e = errno;
      break;
    }
    if (n == 0) break;
    for (ssize_t done = 0; done < n && e == 0;) {
      ssize_t w = ::write(out, buf + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0)
        e = errno;
      else
        done += w;
    }
    if (e) break;
  }
  struct stat st {};
  if (e == 0 && source_time && ::fstat(in, &st) != 0) e = errno;
  ::close(in);
  if (e == 0 && !source_time && ::fsync(out) != 0) e = errno;
  if (e != 0 || !source_time) {
    if (::close(out) != 0 && e == 0) e = errno;
    out = -1;
  }
  if (e != 0) {
    ::unlink(tmp.c_str());
    error = system_error_text(e);
    return false;
  }
  if (still_ours && !still_ours()) {
    ::unlink(tmp.c_str());
    error = "blokada zapisu w folderze wymiany przestała należeć do tego tabletu";
    return false;
  }
  if (!source_time) {
    if (replace_file(tmp, to, &error)) return true;
    ::unlink(tmp.c_str());
    return false;
  }
  // The folder's flush, like the file's, comes beside the caller: on a journalling file
  // system it waits for the new file's data.
  int replaced = ::open(to.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (::rename(tmp.c_str(), to.c_str()) != 0) {
    error = system_error_text(errno);
    ::unlink(tmp.c_str());
    ::close(out);
    if (replaced >= 0) ::close(replaced);
    return false;
  }
  settle_in_background(*settle, out, st.st_mtim, replaced, to.parent_path());
  return true;
}

// The order list's probe: can the server be reached and does it take the login?
bool probe_server(runtime& rt) {
  rt.ui().show_notice({"Nawiązywanie połączenia..."});
  ftp_login l = login_of(rt);
  const char* problem = nullptr;
  inet_handle open = internet_open(rt, agent_rkm);
  if (!open) {
    problem = "Nie można nawiązać połączenia z internetem...";
  } else {
    inet_handle conn = internet_connect(open, l.host, l.user, l.password);
    if (!conn)
      problem = "Nie można nawiązać połączenia z serwerem...";
    else
      internet_close(conn);
    internet_close(open);
  }
  if (problem) {
    // Stopped by the user ("Przerwij"): that is no failure to tell.
    if (!transfer_limits_reached()) tell_failure(rt.ui(), problem);
    rt.ui().clear_notice();
    return false;
  }
  return true;
}

}  // namespace

void tell_failed_transfer(runtime& rt) {
  rt.ui().show_message({"Spróbuj ponownie...", "Transfer nieudany...", buttons::ok,
                        icon::exclamation, failure_timeout_ms});
}

exchange_mode exchange_mode_now(const runtime& rt) {
  connection_settings c = connection(rt);
  if (c.ftp_on) return exchange_mode::ftp;
  if (c.share_on) return exchange_mode::share;
  return exchange_mode::none;
}

std::string advisor_file_name(staff_code advisor_code, std::string_view name) {
  return advisor_folder_name(advisor_code) + "\\" + std::string(name);
}

std::string exchange_ftp_name(const runtime& rt, std::string_view name) {
  return std::string(trim(connection(rt).server_folder)) + std::string(name);
}

std::string exchange_share_name(const runtime& rt, std::string_view name) {
  return fun_pth(connection(rt).share_folder) + std::string(name);
}

void wait_for_fetched_copies(runtime& rt) {
  rt.part<unsettled_copies>().wait();
}

namespace {

// The share folder is a network folder that may be away; a missing one is an unreachable
// exchange, not a missing file.
bool share_reachable(runtime& rt, exchange_step* step) {
  if (step && step->unreachable()) return false;
  std::error_code ec;
  fs::path folder = rt.resolve(fun_pth(connection(rt).share_folder));
  if (fs::is_directory(folder, ec)) return true;
  if (step) step->mark_unreachable();
  return false;
}

// Notes in the step what a transfer found; true when it was done. `tells` when the routine
// shows a message for a server it cannot reach.
bool noted(exchange_step* step, ftp_result r, bool tells = true) {
  if (!step) return r == ftp_result::done;
  if (r == ftp_result::unreachable || r == ftp_result::no_library || r == ftp_result::lost ||
      r == ftp_result::stopped)
    step->mark_unreachable();
  if (!step->quiet() && (r == ftp_result::no_library || (r == ftp_result::unreachable && tells)))
    step->mark_told();
  return r == ftp_result::done;
}

fetch_result fetch(runtime& rt, std::string_view name, staff_code advisor_code,
                   std::string_view local_name, bool probe, exchange_step* step,
                   bool quiet_anyway = false) {
  fetch_result result;
  std::string local = advisor_file_name(advisor_code, local_name);
  bool quiet = quiet_anyway || (step && step->quiet());
  switch (exchange_mode_now(rt)) {
    case exchange_mode::ftp: {
      if (step && step->unreachable()) return result;
      if (probe && !probe_server(rt)) {
        if (step) {
          step->mark_unreachable();
          step->mark_told();
        }
        return result;
      }
      ftp_login l = login_of(rt);
      if (step && !quiet) step->waiting_for(l.host);
      ftp_result r = ftp_fetch(rt, l.host, l.user, l.password, exchange_ftp_name(rt, name), local,
                               transfer_text, quiet);
      if (noted(step, r)) {
        result = {fetch_outcome::fetched, local};
      } else if (r == ftp_result::missing) {
        result.outcome = fetch_outcome::absent;
      }
      break;
    }
    case exchange_mode::share: {
      if (!share_reachable(rt, step)) break;
      auto source = find_existing(rt.resolve(exchange_share_name(rt, name)));
      if (!source) {
        result.outcome = fetch_outcome::absent;
        break;
      }
      std::string error;
      // The office's lists are read far more often than they change: a copy the last fetch
      // made of the same file is not made again.
      fs::path target = target_for(rt.resolve(local));
      if (is_fetched_copy(*source, target) ||
          copy_whole(*source, target, error, &rt.part<unsettled_copies>())) {
        result = {fetch_outcome::fetched, local};
      } else if (!quiet) {
        tell_failure(rt.ui(), "Nie można pobrać pliku " + exchange_share_name(rt, name) + " do " +
                                  local + ":\n" + error);
      }
      break;
    }
    case exchange_mode::none:
      break;
  }
  if (probe) rt.ui().clear_notice();
  return result;
}

}  // namespace

std::optional<std::string> fetch_into_advisor_folder(runtime& rt, std::string_view name,
                                                     staff_code advisor_code, bool probe,
                                                     exchange_step* step) {
  fetch_result r = fetch(rt, name, advisor_code, name, probe, step);
  if (!r) return std::nullopt;
  return r.local;
}

fetch_result fetch_as(runtime& rt, std::string_view name, staff_code advisor_code,
                      std::string_view local_name, exchange_step& step, bool quiet) {
  return fetch(rt, name, advisor_code, local_name, false, &step, quiet);
}

namespace {

bool send(runtime& rt, std::string_view local_name, std::string_view name, staff_code advisor_code,
          int transfer, exchange_step* step) {
  std::string local = advisor_file_name(advisor_code, local_name);
  bool quiet = step && step->quiet();
  switch (exchange_mode_now(rt)) {
    case exchange_mode::ftp: {
      if (step && step->unreachable()) return false;
      ftp_login l = login_of(rt);
      if (step) step->waiting_for(l.host);
      if (!noted(step, ftp_send(rt, l.host, l.user, l.password, local, exchange_ftp_name(rt, name),
                                transfer, quiet))) {
        if (!quiet && !(step && step->told())) tell_failed_transfer(rt);
        return false;
      }
      break;
    }
    case exchange_mode::share: {
      if (!share_reachable(rt, step)) {
        if (!quiet) tell_failed_transfer(rt);
        return false;
      }
      std::string error;
      fs::path source = rt.resolve(local);
      fs::path target = target_for(rt.resolve(exchange_share_name(rt, name)));
      std::error_code ec;
      // A share set to the advisor folder itself already holds the record; erasing the
      // advisor folder's copy would erase the only one.
      if (fs::equivalent(source, target, ec)) return true;
      if (!copy_whole(source, target, error) || !fs::exists(target, ec)) {
        if (!quiet) tell_failed_transfer(rt);
        return false;
      }
      break;
    }
    case exchange_mode::none:
      return false;
  }
  std::error_code ec;
  fs::remove(rt.resolve(local), ec);
  return true;
}

}  // namespace

bool send_under_lock(runtime& rt, std::string_view name, staff_code advisor_code,
                     exchange_lock& lock, exchange_step& step) {
  if (!lock.held() || step.unreachable()) return false;
  fs::path source = rt.resolve(advisor_file_name(advisor_code, name));
  switch (exchange_mode_now(rt)) {
    case exchange_mode::ftp: {
      ftp_login l = login_of(rt);
      step.waiting_for(l.host);
      if (!noted(&step,
                 ftp_send(rt, l.host, l.user, l.password, advisor_file_name(advisor_code, name),
                          exchange_ftp_name(rt, name), transfer_text, true,
                          locked_temporary_name(name), [&] { return lock.still_held(); })))
        return false;
      break;
    }
    case exchange_mode::share: {
      if (!share_reachable(rt, &step)) return false;
      fs::path target = target_for(rt.resolve(exchange_share_name(rt, name)));
      fs::path tmp = rt.resolve(exchange_share_name(rt, locked_temporary_name(name)));
      std::error_code ec;
      if (fs::equivalent(source, target, ec)) return true;
      std::string error;
      if (!copy_whole(source, target, error, nullptr, &tmp, [&] { return lock.still_held(); }))
        return false;
      break;
    }
    case exchange_mode::none:
      return false;
  }
  std::error_code ec;
  fs::remove(source, ec);
  return true;
}

bool send_from_advisor_folder(runtime& rt, std::string_view name, staff_code advisor_code,
                              exchange_step* step) {
  return send(rt, name, name, advisor_code, transfer_text, step);
}

bool send_binary_as(runtime& rt, std::string_view local_name, std::string_view name,
                    staff_code advisor_code, exchange_step& step) {
  return send(rt, local_name, name, advisor_code, transfer_binary, &step);
}

bool delete_from_exchange_folder(runtime& rt, std::string_view name, exchange_step* step) {
  switch (exchange_mode_now(rt)) {
    case exchange_mode::ftp: {
      if (step && step->unreachable()) return false;
      ftp_login l = login_of(rt);
      if (step) step->waiting_for(l.host);
      return noted(step,
                   ftp_remove(rt, l.host, l.user, l.password, exchange_ftp_name(rt, name),
                              step && step->quiet()),
                   false);
    }
    case exchange_mode::share:
      if (!share_reachable(rt, step)) return false;
      if (auto found = find_existing(rt.resolve(exchange_share_name(rt, name)))) {
        std::error_code ec;
        return fs::remove(*found, ec);
      }
      return false;
    case exchange_mode::none:
      break;
  }
  return false;
}

void del_ftp(runtime& rt, std::string_view name) {
  ftp_login l = login_of(rt);
  FptDelete(rt, l.host, l.user, l.password, exchange_ftp_name(rt, name));
}

}  // namespace hlv
