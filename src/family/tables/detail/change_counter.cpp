#include "family/tables/detail/change_counter.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <mutex>

namespace hlv {

namespace {

constexpr std::size_t counter_at = 24;

// File systems whose files every program sees through one page cache, mapped or read.
bool shares_page_cache(long type) {
  switch (type) {
    case EXT4_SUPER_MAGIC:  // ext2, ext3 and ext4
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case TMPFS_MAGIC:
      return true;
    default:
      return false;
  }
}

std::size_t page_size() {
  static const auto size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  return size;
}

// A file cut to nothing under its mapping makes the next look at the page a SIGBUS. The
// handler knows the mapped headers, puts a page of zeros in place of the one that faulted
// and marks it lost, so the look ends and the caller goes back to reading the file (which
// then reports the damage). Other faults go on as they would have without it.
constexpr std::size_t max_mapped = 256;
std::array<std::atomic<const void*>, max_mapped> mapped{};
std::array<std::atomic<bool>, max_mapped> lost{};
struct sigaction before_us {};

void on_bus_error(int sig, siginfo_t* info, void* context) {
  auto at = static_cast<const char*>(info->si_addr);
  for (std::size_t i = 0; i < max_mapped; ++i) {
    auto page = static_cast<const char*>(mapped[i].load(std::memory_order_acquire));
    if (page && at >= page && at < page + page_size()) {
      lost[i].store(true, std::memory_order_relaxed);
      ::mmap(const_cast<char*>(page), page_size(), PROT_READ,
             MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
      return;
    }
  }
  if (before_us.sa_flags & SA_SIGINFO) {
    before_us.sa_sigaction(sig, info, context);
  } else if (before_us.sa_handler != SIG_DFL && before_us.sa_handler != SIG_IGN) {
    before_us.sa_handler(sig);
  } else {
    ::signal(sig, SIG_DFL);
    // A fault comes again when the instruction runs again; a sent signal is sent again.
    if (info->si_code <= 0) ::raise(sig);
  }
}

void watch_bus_errors() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction sa {};
    sa.sa_sigaction = on_bus_error;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGBUS, &sa, &before_us);
  });
}

}  // namespace

change_counter::~change_counter() {
  detach();
}

void change_counter::attach(const std::filesystem::path& file) {
  detach();
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct statfs fs {};
  struct stat st {};
  void* page = MAP_FAILED;
  if (::fstatfs(fd, &fs) == 0 && shares_page_cache(static_cast<long>(fs.f_type)) &&
      ::fstat(fd, &st) == 0 && st.st_size >= static_cast<off_t>(counter_at + 4)) {
    watch_bus_errors();
    page = ::mmap(nullptr, page_size(), PROT_READ, MAP_SHARED, fd, 0);
  }
  ::close(fd);  // the mapping keeps the file
  if (page == MAP_FAILED) return;
  for (std::size_t i = 0; i < max_mapped; ++i) {
    const void* none = nullptr;
    if (mapped[i].compare_exchange_strong(none, page, std::memory_order_acq_rel)) {
      page_ = page;
      slot_ = static_cast<int>(i);
      return;
    }
  }
  ::munmap(page, page_size());  // every slot taken: this file is read instead
}

void change_counter::detach() {
  if (!page_) return;
  auto i = static_cast<std::size_t>(slot_);
  mapped[i].store(nullptr, std::memory_order_release);
  ::munmap(const_cast<void*>(page_), page_size());
  lost[i].store(false, std::memory_order_relaxed);
  page_ = nullptr;
  slot_ = -1;
}

std::optional<std::uint32_t> change_counter::read() const {
  if (!page_) return std::nullopt;
  auto b = static_cast<const volatile unsigned char*>(page_) + counter_at;
  std::uint32_t v =
      (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
  // The handler runs inside the loads above; its mark is read after them.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (lost[static_cast<std::size_t>(slot_)].load(std::memory_order_relaxed)) return std::nullopt;
  return v;
}

}  // namespace hlv
