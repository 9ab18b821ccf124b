#include "family/tables/detail/table_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace hlv {

namespace {
constexpr long line_byte = 1;
}  // namespace

bool lock_file::open(const std::filesystem::path& path, int& error) {
  close();
  // O_NOFOLLOW: a link in the shared folder would have us write the note into its target.
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd_ < 0 && (errno == EACCES || errno == EROFS)) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    read_only_ = fd_ >= 0;
  }
  struct stat st {};
  if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && !S_ISREG(st.st_mode)) errno = EINVAL;
  if (fd_ < 0 || !S_ISREG(st.st_mode)) {
    error = errno;
    close();
    return false;
  }
  path_ = path;
  dev_ = st.st_dev;
  ino_ = st.st_ino;
  return true;
}

bool lock_file::intact() const {
  struct stat st {};
  return fd_ >= 0 && ::lstat(path_.c_str(), &st) == 0 && st.st_dev == dev_ && st.st_ino == ino_;
}

lock_file::~lock_file() {
  close();
}

void lock_file::close() {
  if (fd_ >= 0) ::close(fd_);  // releases every lock taken through it
  fd_ = -1;
  read_only_ = false;
  table_ = false;
  in_line_ = false;
  records_.clear();
}

bool lock_file::set_lock(short type, long start, long len) {
  if (fd_ < 0) return false;
  if (type == F_WRLCK && read_only_) {
    errno = EBADF;
    return false;
  }
  // Checked before and after: a lock on a file that is no longer the lock file keeps no one
  // out, so it is given back at once. Giving back frees the whole range asked for, with any
  // lock of ours inside it, which on such a file kept no one out either.
  if (type != F_UNLCK && !intact()) {
    errno = ESTALE;
    return false;
  }
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = len;
  for (;;) {
    if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0) break;
    if (errno != EINTR) return false;
  }
  if (type == F_UNLCK || intact()) return true;
  fl.l_type = F_UNLCK;
  ::fcntl(fd_, F_OFD_SETLK, &fl);
  errno = ESTALE;
  return false;
}

bool lock_file::hold_shared() {
  return set_lock(F_RDLCK, 0, 1);
}
bool lock_file::hold_exclusive() {
  return set_lock(F_WRLCK, 0, 1);
}

bool lock_file::lock_record(long rec) {
  if (owns_record(rec)) return intact();
  if (!set_lock(F_WRLCK, record_base + rec, 1)) return false;
  records_.insert(rec);
  return true;
}

bool lock_file::lock_table() {
  if (table_) return intact();
  if (!set_lock(F_WRLCK, record_base, 0)) return false;
  table_ = true;
  return true;
}

void lock_file::unlock_record(long rec) {
  if (table_) return;  // the table lock covers it; UNLOCK releases both
  if (records_.erase(rec)) set_lock(F_UNLCK, record_base + rec, 1);
}

void lock_file::unlock_all() {
  if (table_ || !records_.empty()) set_lock(F_UNLCK, record_base, 0);
  table_ = false;
  records_.clear();
}

bool lock_file::lock_new(long first, long count) {
  // A length of 0 would lock to the end of the file.
  if (table_) return intact();
  return count <= 0 || set_lock(F_WRLCK, record_base + first, count);
}

void lock_file::unlock_new(long first, long count) {
  if (table_ || count <= 0) return;
  set_lock(F_UNLCK, record_base + first, count);
  for (auto it = records_.lower_bound(first); it != records_.end() && *it < first + count; ++it)
    set_lock(F_WRLCK, record_base + *it, 1);
}

bool lock_file::lock_byte(short type, long at) const {
  if (fd_ < 0) return false;
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = at;
  fl.l_len = 1;
  for (;;) {
    if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0) return true;
    if (errno != EINTR) return false;
  }
}

bool lock_file::join_line() {
  if (!in_line_) in_line_ = lock_byte(F_RDLCK, line_byte);
  return in_line_;
}

void lock_file::leave_line() {
  if (in_line_) lock_byte(F_UNLCK, line_byte);
  in_line_ = false;
}

bool lock_file::line_empty() const {
  // A look, not a lock: writers never wait for each other here, only for the readers in line.
  if (fd_ < 0 || read_only_) return true;
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = line_byte;
  fl.l_len = 1;
  return ::fcntl(fd_, F_OFD_GETLK, &fl) != 0 || fl.l_type == F_UNLCK;
}

lock_file::holder lock_file::other_holder(long rec) const {
  if (fd_ < 0) return holder::none;
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = record_base + rec;
  fl.l_len = 1;
  if (::fcntl(fd_, F_OFD_GETLK, &fl) != 0 || fl.l_type == F_UNLCK) return holder::none;
  return fl.l_len == 0 ? holder::table : holder::one_record;
}

bool lock_file::write_note(const std::string& text) {
  if (fd_ < 0 || read_only_) return false;
  // Written in place: the lock file is never replaced, since another program may be about to
  // lock the very file it has open.
  const char* p = text.data();
  std::size_t left = text.size();
  off_t at = 0;
  while (left > 0) {
    ssize_t n = ::pwrite(fd_, p, left, at);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    at += n;
    left -= static_cast<std::size_t>(n);
  }
  return ::ftruncate(fd_, at) == 0 && ::fsync(fd_) == 0;
}

std::string lock_file::read_note() const {
  std::string out;
  if (fd_ < 0) return out;
  char buf[4096];
  off_t at = 0;
  for (;;) {
    ssize_t n = ::pread(fd_, buf, sizeof buf, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
    at += n;
  }
  return out;
}

}  // namespace hlv
