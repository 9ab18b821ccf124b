// The users' stored passwords. A password is kept as an Argon2id hash (libsodium's
// crypto_pwhash_str at its interactive limits) of what was typed, upper-cased and without the
// blanks around it, behind a mark of our own. A value without the mark is a password in clear
// from an older installation: it is still accepted, and the sign-in replaces it by the hash
// the next time that user signs in.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hlv {

inline constexpr std::string_view password_mark = "{HLV-A2ID}";
// Room for the mark and libsodium's hash text.
inline constexpr int password_width = 160;
// Longer values in clear than this are taken for damage, not for a password somebody typed.
inline constexpr std::size_t clear_password_most = 40;

// What a stored value is.
enum class stored_password {
  none,     // empty: the user has no password yet
  hashed,   // the mark and a hash libsodium reads
  clear,    // a password in clear, as older installations kept it
  damaged,  // neither: the mark without a readable hash, control bytes, far too long
};
stored_password password_form(std::string_view stored);

// The hash form of a typed password; nothing when libsodium cannot make one (no memory).
std::optional<std::string> hash_password(std::string_view typed);

// The family's comparison of a typed password with a stored one in clear: equal without the
// blanks around them and without regard to letter case. For the hash form the typed text is
// hashed and checked.
bool decr_pas(std::string_view typed, std::string_view stored);

}  // namespace hlv
