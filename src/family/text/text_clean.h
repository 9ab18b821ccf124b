// Cleaning, filtering and normalising short texts before they go to a fiscal printer, a file,
// a key or a pattern comparison. Texts are Windows-1250: one byte is one character.
#pragma once

#include <string>
#include <string_view>

#include "family/core/runtime.h"

namespace hlv {

// Digits, unaccented letters and ",.-()" stay, and so do the characters of `extra` (unless it
// is "N"); everything else, the blank too, becomes "_". The length does not change.
std::string only_asc(std::string_view text, std::string_view extra = "N");

// Only the characters a label printer takes (digits, unaccented letters, the blank and
// = _ / \ | [ ] { } ( ) ! @ # $ % & ^ * - + , . ' `), trailing blanks dropped, then blanks
// back to the input's length, but never more than 100 of them.
std::string check_letters(std::string_view text);

// The digits of the text, in order.
std::string only_dig(std::string_view text);

// The digits of a telephone number; nine digits are a Polish number and get "48" in front.
std::string to_tel(std::string_view text);

// The last nine digits of a telephone number, in text order.
std::string cnv_kom(std::string_view text);

// A tax identification number as digits and unaccented letters only, blank-filled or cut to
// exactly 13 characters.
std::string cnv_nip(std::string_view text);

std::string del_space(std::string_view text);
std::string del_znak(std::string_view text, char c);
std::string fill_space(std::string_view text);

// Replaces the first character of every occurrence of `searched` by `replacement` (an empty
// replacement removes it), looking again from just before the replaced place until nothing
// is found. When the replacement holds the character it replaces, looking again would never
// end; then each occurrence in the text as given is replaced once, left to right, and the
// inserted text is not searched again.
std::string rep_znak(std::string_view text, std::string_view searched,
                     std::string_view replacement);

// The lines of a text (split at CR, LF or CR LF) each ended by one CR, without the blank
// lines at the end.
std::string del_ch13(std::string_view text);

// A one-line field with "|" between its lines made multi-line again ("|" becomes CR).
std::string cnv_kres(std::string_view text);

// Trailing points and blanks removed, but never the first character.
std::string no_krop(std::string_view text);

// Upper case for Windows-1250 text: every letter that has a capital in the code page gets it
// (the Polish ones among them, ż and ź included). The length does not change.
std::string up_pl(std::string_view text);

// Pattern comparison over the positions 1 to n: "?" in the pattern matches any character, a
// position past the end of the text matches anything, and a position past the end of the
// pattern matches only where the text has ended too.
bool comp_str(std::string_view text, std::string_view pattern, int n);
bool por_kod(std::string_view code, std::string_view pattern, int n);

// True for a name of digits and unaccented letters only (blanks around it aside); false for
// an empty or blank name.
bool test_dos(std::string_view name);

// The file name of a path: what follows the last "\" or "/", blanks around the path aside.
std::string ind_end(std::string_view path);

// "/" and the suffix for an invoice number; nothing for an empty or blank suffix.
std::string fk_dop(std::string_view suffix);

}  // namespace hlv
