/*
 * Reads whole files, replaces files in one step, and checks and matches file names. A replacement
 * has a fixed order: write_file_atomic creates a file under a name from temp_name_beside, fills
 * and flushes it, and replace_file renames it over the target and flushes the folder. A process
 * killed midway leaves its temporary behind, and remove_abandoned_temporaries knows it by the
 * process number in its name.
 */
#include "family/files/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <system_error>

#include "family/text/letter_case.h"

namespace hlv {

namespace fs = std::filesystem;

// Bytes are compared as unsigned, since letters above 0x7f can be negative as plain char and would
// pass for control characters.
bool plain_file_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // Control characters (a tab or a line break of a pretty-printed list, a NUL) make no name.
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return name.find_first_of(":\\/") == std::string_view::npos;
}

std::string system_error_text(int e) {
  return std::generic_category().message(e);
}

result<std::string> read_file(const fs::path& path, std::size_t max_bytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(system_error_text(errno));
  std::string out;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      // The text is taken before close, which may change errno.
      failure f = fail(system_error_text(errno));
      ::close(fd);
      return f;
    }
    if (n == 0) break;
    // `out` never grows past `max_bytes`, so the subtraction cannot wrap below zero.
    if (static_cast<std::size_t>(n) > max_bytes - out.size()) {
      ::close(fd);
      return fail("plik dłuższy niż " + std::to_string(max_bytes) + " bajtów");
    }
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return out;
}

fs::path temp_name_beside(const fs::path& path) {
  // The counter separates calls within one process and the process number separates processes; the
  // random part makes a clash unlikely between machines sharing a folder.
  static std::atomic<unsigned> counter{0};
  std::random_device rd;
  std::string name = "." + path.filename().string() + ".tmp" + std::to_string(::getpid()) + "_" +
                     std::to_string(counter++) + "_" + std::to_string(rd() % 100000);
  return path.parent_path() / name;
}

int remove_abandoned_temporaries(const fs::path& folder) {
  int removed = 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    // ".NAME.tmpPID_N_R", as temp_name_beside makes them.
    std::string n = e.path().filename().string();
    // The last ".tmp" counts, because NAME may contain one itself.
    auto at = n.rfind(".tmp");
    if (n.size() < 2 || n[0] != '.' || at == std::string::npos || at == 0) continue;
    std::string rest = n.substr(at + 4);
    int pid = 0, a = 0, b = 0;
    char tail = 0;
    // Exactly three conversions are wanted: "12_0_7" gives three, "12_0_7x" four. A number of zero
    // or less would make kill ask about a process group.
    if (std::sscanf(rest.c_str(), "%d_%d_%d%c", &pid, &a, &b, &tail) != 3 || pid <= 0) continue;
    // A program of that number still running may be the one writing it.
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
    if (e.is_regular_file(ec) && fs::remove(e.path(), ec)) ++removed;
  }
  return removed;
}

void sync_folder(const fs::path& folder) {
  // A bare file name has an empty parent path, which means the current folder. Failures here are
  // not reported.
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

result<> replace_file(const fs::path& from, const fs::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return fail(system_error_text(errno));
  sync_folder(to.parent_path());
  return ok();
}

result<> write_file_atomic(const fs::path& path, std::string_view bytes) {
  fs::path tmp = temp_name_beside(path);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return fail(system_error_text(errno));
  // Takes the error number as an argument, read before close and unlink can change errno.
  auto failed = [&](int e) {
    ::close(fd);
    ::unlink(tmp.c_str());
    return fail(system_error_text(e));
  };
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return failed(errno);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // The data must be on the disk before the rename, or a crash could leave the new name on an
  // incomplete file.
  if (::fsync(fd) != 0) return failed(errno);
  // Keep the permissions of the file being replaced.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
  // The descriptor is not closed a second time after a failed close, so this path does not use
  // `failed`.
  if (::close(fd) != 0) {
    int e = errno;
    ::unlink(tmp.c_str());
    return fail(system_error_text(e));
  }
  if (result<> moved = replace_file(tmp, path); !moved) {
    ::unlink(tmp.c_str());
    return moved;
  }
  return ok();
}

namespace {
bool glob(std::string_view m, std::string_view n) {
  // Greedy match with one remembered star, enough for file masks.
  std::size_t mi = 0, ni = 0, star = std::string_view::npos, mark = 0;
  while (ni < n.size()) {
    if (mi < m.size() && (m[mi] == '?' || m[mi] == n[ni])) {
      ++mi;
      ++ni;
    } else if (mi < m.size() && m[mi] == '*') {
      star = mi++;
      mark = ni;
    } else if (star != std::string_view::npos) {
      // Lets the last star take one more character and tries again: for "*AB" and "AAB", B fails
      // against the second A, so the star takes the first A and the rest matches.
      mi = star + 1;
      ni = ++mark;
    } else {
      return false;
    }
  }
  while (mi < m.size() && m[mi] == '*') ++mi;
  return mi == m.size();
}
}  // namespace

bool wildcard_match(std::string_view mask, std::string_view name) {
  if (mask.empty() || mask == "*" || mask == "*.*") return true;
  std::string m = upper_1250(mask), n = upper_1250(name);
  if (glob(m, n)) return true;
  // "AB*.*" fails on "ABC" for want of a dot, so it is tried again as "AB*".
  return m.size() > 2 && m.ends_with(".*") && n.find('.') == std::string::npos &&
         glob(std::string_view(m).substr(0, m.size() - 2), n);
}

}  // namespace hlv
