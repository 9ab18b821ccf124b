#include "family/fiscal/serial_port.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "family/print/raw_output.h"

namespace hlv {

std::string TestPort(const runtime& rt, std::string_view port) {
  const auto device = port_device(rt, port);
  int fd = ::open(device.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  int e = fd < 0 ? errno : 0;
  // Without sharing: another program holding the port keeps it, as a port opened elsewhere
  // refuses a second opening.
  if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    e = errno;
    ::close(fd);
    fd = -1;
  }
  if (fd < 0) return "Error " + std::to_string(e) + ". " + GetErrorMessage(e);
  ::close(fd);
  return "Ok";
}

std::string GetErrorMessage(int code) {
  char buf[512];
  // glibc gives its own strerror_r, which returns the text; "Unknown error" is no text.
  const char* text = buf;
#if defined(__GLIBC__) && defined(_GNU_SOURCE)
  text = ::strerror_r(code, buf, sizeof buf);
#else
  if (::strerror_r(code, buf, sizeof buf) != 0) return "[]";
#endif
  std::string out;
  for (const char* c = text; *c; ++c)
    if (*c != '\r' && *c != '\n') out += *c;
  if (out.empty() || out.rfind("Unknown error", 0) == 0) return "[]";
  return out;
}

}  // namespace hlv
