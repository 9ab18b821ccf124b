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

// The user's key, created (mode 0600 in a 0700 folder) when `create` and there is none.
std::optional<key_bytes> user_key(const runtime& rt, bool create, std::string* error) {
  if (sodium_init() < 0) {
    if (error) *error = "libsodium";
    return std::nullopt;
  }
  fs::path path = key_path(rt);
  if (auto bytes = read_file(path)) {
    if (bytes->size() == crypto_secretbox_KEYBYTES) return key_bytes(bytes->begin(), bytes->end());
    if (error) *error = "uszkodzony klucz " + fs_name(path);
    return std::nullopt;
  }
  if (!create) {
    if (error) *error = "brak klucza " + fs_name(path);
    return std::nullopt;
  }
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  ::chmod(path.parent_path().c_str(), 0700);
  key_bytes key(crypto_secretbox_KEYBYTES);
  crypto_secretbox_keygen(key.data());
  // O_EXCL: when two programs create the key at once, the second takes the first one's key.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EEXIST) return user_key(rt, false, error);
    if (error) *error = fs_name(path) + ": " + system_error_text(errno);
    return std::nullopt;
  }
  bool ok =
      ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok) {
    ::unlink(path.c_str());
    if (error) *error = fs_name(path) + ": " + system_error_text(errno);
    return std::nullopt;
  }
  return key;
}

}  // namespace

bool is_protected(std::string_view stored) {
  return stored.starts_with(protected_mark);
}

std::optional<std::string> protect_value(const runtime& rt, std::string_view clear,
                                         std::string* error) {
  auto key = user_key(rt, true, error);
  if (!key) return std::nullopt;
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

std::optional<std::string> unprotect_value(const runtime& rt, std::string_view stored,
                                           std::string* error) {
  if (!is_protected(stored)) return std::string(stored);
  std::string_view b64 = stored.substr(protected_mark.size());
  std::vector<unsigned char> box(b64.size());
  std::size_t len = 0;
  if (sodium_init() < 0 ||
      sodium_base642bin(box.data(), box.size(), b64.data(), b64.size(), nullptr, &len, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      len < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
    if (error) *error = "uszkodzona wartość";
    return std::nullopt;
  }
  auto key = user_key(rt, false, error);
  if (!key) return std::nullopt;
  std::string clear(len - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
  int rc = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(clear.data()),
                                      box.data() + crypto_secretbox_NONCEBYTES,
                                      len - crypto_secretbox_NONCEBYTES, box.data(), key->data());
  sodium_memzero(key->data(), key->size());
  if (rc != 0) {
    if (error) *error = "wartość chroniona kluczem innego użytkownika";
    return std::nullopt;
  }
  return clear;
}

}  // namespace hlv
