// Values kept protected on disk (stored passwords): encrypted with libsodium's secretbox under
// a key that lives in the user's family folder in a file only that user can read, so another
// user of the machine, or a copy of the settings file elsewhere, cannot read them back.
#pragma once

#include <string>
#include <string_view>

#include "family/core/result.h"
#include "family/core/runtime.h"

namespace hlv {

// Stored protected values begin with this mark; anything else is a value in clear.
inline constexpr std::string_view protected_mark = "{HLV-SB1}";

bool is_protected(std::string_view stored);

// The protected form of `clear`, creating the user's key on first use; the failure when the
// key cannot be had.
result<std::string> protect_value(const runtime& rt, std::string_view clear);

// The clear value of a stored one: a value in clear is returned as it is; a protected value
// that this user's key does not open is a failure.
result<std::string> unprotect_value(const runtime& rt, std::string_view stored);

}  // namespace hlv
