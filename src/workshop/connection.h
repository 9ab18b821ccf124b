// The exchange connection settings: the con_ variables, saved in CON_PAR.MEM. The passwords
// con_pwd and con_pwd_z are held in clear in the run and written protected (family/files/secret.h);
// a password found in clear in an older file is taken as it is and protected at the next save.
#pragma once

#include "family/core/runtime.h"

namespace hlv {

// Creates every con_ variable with its default, also those that no screen shows.
void create_connection(runtime& rt);
// Loads CON_PAR.MEM from the current folder when it is there and opens its passwords.
void load_connection(runtime& rt);
// Saves every con_ variable to CON_PAR.MEM with the passwords protected; false (the user has
// been told) when it fails. The passwords are never written in clear.
bool save_connection(runtime& rt);

// con_full "T": the screens open maximised.
bool full_screen(const runtime& rt);

}  // namespace hlv
