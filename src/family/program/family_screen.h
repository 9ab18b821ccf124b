// The family's colour and font settings of its screens, the version check of the database
// structures, and the routines that end the program.
#pragma once

#include <string>
#include <string_view>

#include "family/core/runtime.h"

namespace hlv {

// "red,green,blue" of a colour number 1 to 16; any other number is white.
std::string check_kolor(int number);

// Colour numbers (kol_*) from COLORS.MEM over their defaults, the colour pairs wyn_02 and
// wyn_06, colour scheme 1 (the array color_scheme_1 of wyn_01 to wyn_10) and the colour
// globals col_back, col_fore, col_fczyt, col_bczyt, col_sort.
void INIT_KOLOR(runtime& rt);

// Fonts from FONTY.MEM over their defaults and the menu font texts men_akt_1, men_akt_2.
// Returns an empty text.
std::string INIT_FONT(runtime& rt);

// False, with a message and test_ver "NEW", when VERSION.MEM in the working folder holds
// another version of the database structures; otherwise true, VERSION.MEM brought up to
// the library's version and date.
bool check_ver(runtime& rt);

// The family's answer for a menu option that is not available.
void blokada(runtime& rt);

// These end the program: they ask the runtime for the end and return.
void bldbf(runtime& rt, std::string_view file);
// Also keeps the main window's place and size in SCR.MEM for the next start.
void koniec_pracy(runtime& rt, std::string_view unused = {});
void QUIT_FUN(runtime& rt);

}  // namespace hlv
