// The exchange folder of an intake test of several steps or tablets: a server of the test's own
// (pyftpdlib or pure-ftpd) or a folder standing in for the share, with what the office does
// there.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "support/servers.h"
#include "support/test_env.h"

namespace hlv::test {

enum class place_kind { pyftpdlib, pure_ftpd, share };

struct exchange_place {
  explicit exchange_place(place_kind k) : kind(k) {
    if (k != place_kind::share)
      server = std::make_unique<own_ftp_server>(
          k == place_kind::pure_ftpd ? ftp_server_kind::pure_ftpd : ftp_server_kind::pyftpdlib);
  }
  place_kind kind;
  std::unique_ptr<own_ftp_server> server;
  temp_folder share;

  bool ftp() const { return server != nullptr; }
  std::filesystem::path folder() const { return ftp() ? server->target().disk : share.path(); }
  // The name prefix of the test's files on the server (con_fol ends in it).
  std::string prefix() const { return ftp() ? server->target().tag : std::string(); }
  std::filesystem::path file(const std::string& name) const { return folder() / (prefix() + name); }

  // What the office leaves in the exchange folder belongs to the user the server writes as
  // (pure-ftpd's sessions run as another user, who replaces and removes it later).
  void hand_over(const std::filesystem::path& p) const {
    struct stat st {};
    if (::stat(folder().c_str(), &st) == 0) {
      int rc = ::chown(p.c_str(), st.st_uid, st.st_gid);
      (void)rc;
    }
  }
  // The office writes a file whole: under a name no tablet takes, renamed into place.
  void office_writes(const std::filesystem::path& p, const std::string& bytes) const {
    std::filesystem::path tmp = p.parent_path() / ("biuro~" + p.filename().string());
    write_bytes(tmp, bytes);
    hand_over(tmp);
    std::filesystem::rename(tmp, p);
  }
};

}  // namespace hlv::test
