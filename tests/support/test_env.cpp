#include "support/test_env.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace hlv::test {

temp_folder::temp_folder() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "hlv_test_XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
  path_ = tmpl;
}

temp_folder::~temp_folder() {
  std::error_code ec;
  // Tests make folders read-only to provoke failures; give them back before removing.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

void write_bytes(const std::filesystem::path& p, std::string_view bytes) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!f) throw std::runtime_error("cannot write " + p.string());
}

std::string read_bytes(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read " + p.string());
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

test_env::test_env(datetime now) : clk(now), rt(ui, clk, tmp.path()) {
  std::filesystem::create_directories(tmp / "family");
  rt.set_family_folder(tmp / "family");
}

}  // namespace hlv::test

#include <sys/resource.h>

#include <csignal>

namespace hlv::test {

file_size_limit::file_size_limit(unsigned long bytes) {
  rlimit r{};
  ::getrlimit(RLIMIT_FSIZE, &r);
  old_cur_ = r.rlim_cur;
  old_max_ = r.rlim_max;
  old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
  r.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &r);
}

file_size_limit::~file_size_limit() {
  rlimit r{old_cur_, old_max_};
  ::setrlimit(RLIMIT_FSIZE, &r);
  std::signal(SIGXFSZ, old_handler_);
}

}  // namespace hlv::test
