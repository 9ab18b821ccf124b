/*
 * Turns typed passwords into their stored text and checks later entries against it. A stored value
 * is first sorted by password_form, and decr_pas picks its comparison by that answer. Typed text
 * passes through the same normal_form on its way to a hash and on its way to a check, so the two
 * agree.
 */
#include "dialogs/signin/password.h"

#include <sodium.h>

#include <algorithm>

#include "family/core/helpers.h"
#include "family/text/letter_case.h"

namespace hlv {

namespace {

// Stored hashes cover this form (" Abc " becomes "ABC"), so a change here would make the existing
// ones stop matching.
std::string normal_form(std::string_view typed) {
  return upper_1250(trim(typed));
}

// sodium_init gives 0 the first time and 1 when the library is already set up. The static keeps
// the answer, a failure too, for the life of the process.
bool sodium_ready() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// The caller has found the mark already: substr throws on a value shorter than it.
std::string_view hash_part(std::string_view stored) {
  stored = trim(stored);
  return stored.substr(password_mark.size());
}

}  // namespace

stored_password password_form(std::string_view stored) {
  stored = trim(stored);
  if (stored.empty()) return stored_password::none;
  if (stored.substr(0, password_mark.size()) == password_mark) {
    std::string hash(hash_part(stored));
    if (!sodium_ready() || hash.rfind("$argon2id$", 0) != 0) return stored_password::damaged;
    // -1: not a hash libsodium can read at all.
    int state = crypto_pwhash_str_needs_rehash(hash.c_str(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                               crypto_pwhash_MEMLIMIT_INTERACTIVE);
    // Both 0 and 1 are readable hashes; 1 says that the hash was made with other limits and still
    // counts as hashed.
    return state < 0 ? stored_password::damaged : stored_password::hashed;
  }
  bool printable = std::all_of(stored.begin(), stored.end(), [](char c) {
    auto b = static_cast<unsigned char>(c);
    return b >= 0x20 && b != 0x7f;
  });
  return printable && stored.size() <= clear_password_most ? stored_password::clear
                                                           : stored_password::damaged;
}

std::optional<std::string> hash_password(std::string_view typed) {
  if (!sodium_ready()) return std::nullopt;
  std::string clear = normal_form(typed);
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, clear.data(), clear.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
    return std::nullopt;
  sodium_memzero(clear.data(), clear.size());
  return std::string(password_mark) + out;
}

bool decr_pas(std::string_view typed, std::string_view stored) {
  switch (password_form(stored)) {
    case stored_password::clear:
      return normal_form(typed) == normal_form(stored);
    case stored_password::hashed: {
      std::string hash(hash_part(stored));
      std::string clear = normal_form(typed);
      bool ok = crypto_pwhash_str_verify(hash.c_str(), clear.data(), clear.size()) == 0;
      sodium_memzero(clear.data(), clear.size());
      return ok;
    }
    case stored_password::none:
    case stored_password::damaged:
      break;
  }
  return false;
}

}  // namespace hlv
