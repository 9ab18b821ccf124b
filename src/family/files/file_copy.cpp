#include "family/files/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "family/core/existing_file.h"
#include "family/files/files.h"

namespace hlv {

namespace fs = std::filesystem;

namespace {

// Copies made by copy_fetched in the run that are in place but not yet on the disk. The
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

// Copies a file under a temporary name beside the target and renames it into place. With
// `settle` the copy is renamed into place first and settled beside the caller, given the
// source's time (settle_in_background); else it is on the disk before it is renamed.
result<> copy_into_place(const fs::path& from, const fs::path& to, unsettled_copies* settle,
                         const copy_options& how) {
  const bool source_time = settle != nullptr;
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return fail(system_error_text(errno));
  fs::path tmp = how.temporary ? *how.temporary : temp_name_beside(to);
  int out = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (how.temporary ? O_TRUNC : O_EXCL),
                   0644);
  if (out < 0) {
    int e = errno;
    ::close(in);
    return fail(system_error_text(e));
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
    return fail(system_error_text(e));
  }
  if (how.before_rename) {
    if (result<> go = how.before_rename(); !go) {
      ::unlink(tmp.c_str());
      if (out >= 0) ::close(out);
      return go;
    }
  }
  if (!source_time) {
    result<> moved = replace_file(tmp, to);
    if (!moved) ::unlink(tmp.c_str());
    return moved;
  }
  // The folder's flush, like the file's, comes beside the caller: on a journalling file
  // system it waits for the new file's data.
  int replaced = ::open(to.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (::rename(tmp.c_str(), to.c_str()) != 0) {
    std::string error = system_error_text(errno);
    ::unlink(tmp.c_str());
    ::close(out);
    if (replaced >= 0) ::close(replaced);
    return fail(error);
  }
  settle_in_background(*settle, out, st.st_mtim, replaced, to.parent_path());
  return ok();
}

}  // namespace

fs::path target_for(const fs::path& wanted) {
  auto found = find_existing(wanted);
  return found ? *found : wanted;
}

// A source written again has a later time, unless it was written within the clock's
// granularity of the time the copy was made; so a copy made less than two seconds after the
// source's time is never trusted.
bool is_fetched_copy(const fs::path& source, const fs::path& copy) {
  struct stat s {
  }, c{};
  if (::stat(source.c_str(), &s) != 0 || ::stat(copy.c_str(), &c) != 0) return false;
  if (!S_ISREG(s.st_mode) || !S_ISREG(c.st_mode) || s.st_size != c.st_size) return false;
  if (s.st_mtim.tv_sec != c.st_mtim.tv_sec || s.st_mtim.tv_nsec != c.st_mtim.tv_nsec) return false;
  return c.st_ctim.tv_sec > s.st_mtim.tv_sec + 2;
}

result<> copy_whole(const fs::path& from, const fs::path& to, const copy_options& how) {
  return copy_into_place(from, to, nullptr, how);
}

result<> copy_fetched(const runtime& rt, const fs::path& from, const fs::path& to) {
  return copy_into_place(from, to, &rt.part<unsettled_copies>(), {});
}

void wait_for_fetched_copies(const runtime& rt) {
  rt.part<unsettled_copies>().wait();
}

}  // namespace hlv
