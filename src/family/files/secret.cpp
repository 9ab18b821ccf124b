#include "family/files/secret.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "family/core/file_names.h"
#include "family/files/files.h"

namespace hlv {

namespace fs = std::filesystem;

namespace {

using key_bytes = std::vector<unsigned char>;

fs::path key_path(const runtime& rt) {
  return rt.family_folder() / "keys" / "values.key";
}

// A folder or file that only this user can change: its owner is the user and none of
// `others` bits is set. The key protects the FTP password; a key that another user planted
// or can read would let that user read the password.
result<> trusted(const struct stat& st, mode_t others, const fs::path& p) {
  if (st.st_uid != ::geteuid()) return fail(fs_name(p) + " należy do innego użytkownika");
  if (st.st_mode & others) return fail(fs_name(p) + " jest dostępny dla innych użytkowników");
  return ok();
}

// The family folder and its keys folder, when they exist: folders that others cannot write.
result<> trusted_folders(const fs::path& keys) {
  struct stat st {};
  if (::stat(keys.parent_path().c_str(), &st) == 0)
    if (auto t = trusted(st, S_IWGRP | S_IWOTH, keys.parent_path()); !t) return t;
  if (::lstat(keys.c_str(), &st) != 0) return ok();
  if (!S_ISDIR(st.st_mode)) return fail(fs_name(keys) + " nie jest folderem");
  return trusted(st, S_IWGRP | S_IWOTH, keys);
}

// Reads the key without following a link, and only from a file of this user that no one else
// may read or write: the key, nothing when there is no key file, or why it is refused.
result<std::optional<key_bytes>> read_key(const fs::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::optional<key_bytes>();
    return fail("nie mogę odczytać klucza " + fs_name(path) + ": " + system_error_text(errno));
  }
  key_bytes key;
  struct stat st {};
  result<> checked = ::fstat(fd, &st) == 0 ? ok() : failure{};
  if (checked && !S_ISREG(st.st_mode))
    checked = fail("klucz " + fs_name(path) + " nie jest plikiem");
  if (checked) checked = trusted(st, S_IRWXG | S_IRWXO, path);
  if (checked) {
    // One byte more than a key, to tell a longer file from a key.
    key.assign(crypto_secretbox_KEYBYTES + 1, 0);
    ssize_t n = ::read(fd, key.data(), key.size());
    if (n < 0)
      checked = fail("nie mogę odczytać klucza " + fs_name(path) + ": " + system_error_text(errno));
    else if (static_cast<std::size_t>(n) != crypto_secretbox_KEYBYTES)
      checked = fail("uszkodzony klucz " + fs_name(path));
    else
      key.resize(crypto_secretbox_KEYBYTES);
  }
  ::close(fd);
  if (!checked) {
    sodium_memzero(key.data(), key.size());
    return std::move(checked).error();
  }
  return std::optional<key_bytes>(std::move(key));
}

// The user's key, created (mode 0600 in a 0700 folder) when `create` and there is none.
result<key_bytes> user_key(const runtime& rt, bool create) {
  if (sodium_init() < 0) return fail("libsodium");
  if (rt.family_folder().empty())
    return fail("nie wiem, gdzie jest folder użytkownika (brak HOME)");
  fs::path path = key_path(rt);
  if (auto t = trusted_folders(path.parent_path()); !t) return std::move(t).error();
  auto found = read_key(path);
  if (!found) return std::move(found).error();
  if (*found) return std::move(**found);
  if (!create) return fail("brak klucza " + fs_name(path));
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  ::chmod(path.parent_path().c_str(), 0700);
  // A folder made just now is checked too: a family folder that others may write is refused.
  if (auto t = trusted_folders(path.parent_path()); !t) return std::move(t).error();
  key_bytes key(crypto_secretbox_KEYBYTES, 0);
  crypto_secretbox_keygen(key.data());
  // O_EXCL: when two programs create the key at once, the second takes the first one's key.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EEXIST) return user_key(rt, false);
    return fail(fs_name(path) + ": " + system_error_text(errno));
  }
  bool written =
      ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (!written) {
    ::unlink(path.c_str());
    return fail(fs_name(path) + ": " + system_error_text(errno));
  }
  return key;
}

}  // namespace

bool is_protected(std::string_view stored) {
  return stored.starts_with(protected_mark);
}

result<std::string> protect_value(const runtime& rt, std::string_view clear) {
  auto key = user_key(rt, true);
  if (!key) return std::move(key).error();
  std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                 clear.size());
  unsigned char* nonce = box.data();
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(clear.data()), clear.size(), nonce,
                        key->data());
  std::string b64(sodium_base64_ENCODED_LEN(box.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(b64.data(), b64.size(), box.data(), box.size(), sodium_base64_VARIANT_ORIGINAL);
  b64.resize(b64.find('\0'));
  sodium_memzero(key->data(), key->size());
  return std::string(protected_mark) + b64;
}

result<std::string> unprotect_value(const runtime& rt, std::string_view stored) {
  if (!is_protected(stored)) return std::string(stored);
  std::string_view b64 = stored.substr(protected_mark.size());
  std::vector<unsigned char> box(b64.size());
  std::size_t len = 0;
  if (sodium_init() < 0 ||
      sodium_base642bin(box.data(), box.size(), b64.data(), b64.size(), nullptr, &len, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      len < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
    return fail("uszkodzona wartość");
  auto key = user_key(rt, false);
  if (!key) return std::move(key).error();
  std::string clear(len - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
  int rc = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(clear.data()),
                                      box.data() + crypto_secretbox_NONCEBYTES,
                                      len - crypto_secretbox_NONCEBYTES, box.data(), key->data());
  sodium_memzero(key->data(), key->size());
  if (rc != 0) return fail("wartość chroniona kluczem innego użytkownika");
  return clear;
}

}  // namespace hlv
