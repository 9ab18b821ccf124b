// The signed-in user: the module's has_ variables, set from the user table at a successful
// sign-in and read by every screen of the module. No user signed in means every text empty,
// every number 0 and the base folder "c:\".
#pragma once

#include <string>
#include <string_view>

#include "family/core/runtime.h"
#include "family/tables/table.h"

namespace hlv {

// Every signed-in user variable to "no user signed in".
void sign_out(runtime& rt);
// Creates the variables (no user signed in) unless the module has them already.
void create_signed_user(runtime& rt);
bool user_signed_in(const runtime& rt);

// Sets the variables the running module uses from the current record of the user table,
// and in the warehouse and workshop modules the language glob_lang; the others keep their
// values.
void sign_in_from(runtime& rt, const table& kody);

// The base folder as the family keeps it: "c:\" when empty or when it holds a blank.
std::string base_folder(std::string_view folder);

// The outside system's password, scrambled as wis_pass keeps it: the i-th character of the
// text without the blanks around it moves i codes up (crypt_wis) or down (decrypt_wis). Codes
// wrap within 1..255, so that every byte scrambles and comes back.
std::string crypt_wis(std::string_view text);
std::string decrypt_wis(std::string_view text);

}  // namespace hlv
