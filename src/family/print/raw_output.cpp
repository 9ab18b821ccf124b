#include "family/print/raw_output.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "family/core/codepage.h"
#include "family/core/number_text.h"
#include "family/files/files.h"
#include "family/text/text_clean.h"

namespace hlv {

namespace {

std::string cups_error() {
  const char* e = cupsLastErrorString();
  return e && *e ? e : "print server error";
}

}  // namespace

result<> send_raw_job(const std::string& queue, const std::string& title, std::string_view bytes) {
  const std::string name = to_utf8(queue);
  const std::string job_title = to_utf8(title);
  int id = cupsCreateJob(CUPS_HTTP_DEFAULT, name.c_str(), job_title.c_str(), 0, nullptr);
  if (id == 0) return fail(cups_error());
  auto cancel = [&] {
    std::string why = cups_error();
    cupsCancelJob2(CUPS_HTTP_DEFAULT, name.c_str(), id, 0);
    return fail(why);
  };
  if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.c_str(), id, job_title.c_str(), CUPS_FORMAT_RAW,
                        1) != HTTP_STATUS_CONTINUE)
    return cancel();
  if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE)
    return cancel();
  if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name.c_str()) != IPP_STATUS_OK) return cancel();
  return ok();
}

result<> write_to_device(const std::filesystem::path& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return fail(system_error_text(errno));
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      std::string why = system_error_text(n < 0 ? errno : EIO);
      ::close(fd);
      return fail(why);
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) return fail(system_error_text(errno));
  return ok();
}

bool port_ready(const std::filesystem::path& path) {
  // O_NONBLOCK keeps the probe from hanging on a serial line that waits for a carrier.
  int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  int status = 0;
  bool ready = true;
  if (::ioctl(fd, LPGETSTATUS, &status) == 0) {
    // LP_PERRORP is low when the printer reports an error; LP_POUTPA is high without paper.
    ready = (status & LP_PSELECD) && (status & LP_PERRORP) && !(status & LP_POUTPA);
  }
  ::close(fd);
  return ready;
}

std::filesystem::path port_device(const runtime& rt, std::string_view port) {
  std::string name = up_pl(port);
  // Gives n for the prefix followed by digits alone, otherwise 0: "com3" gives 3, while "COM1.TXT"
  // and a bare "COM" give 0 and are later resolved as file names.
  auto numbered = [&](std::string_view prefix) -> int {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
    std::string_view digits = std::string_view(name).substr(prefix.size());
    for (char c : digits)
      if (c < '0' || c > '9') return 0;
    return static_cast<int>(val_whole(digits));
  };
  // Ports count from 1 and Linux devices from 0: LPT2 looks up dev_lpt2 and, when that is empty,
  // becomes /dev/lp1.
  auto device = [&](const char* setting, const char* base, int n) {
    std::string set = rt.vars().text(std::string(setting) + std::to_string(n));
    if (!set.empty()) return rt.resolve(set);
    return std::filesystem::path(base + std::to_string(n - 1));
  };
  if (int n = numbered("COM"); n > 0) return device("dev_com", "/dev/ttyS", n);
  if (int n = numbered("LPT"); n > 0) return device("dev_lpt", "/dev/lp", n);
  return rt.resolve(port);
}

}  // namespace hlv
