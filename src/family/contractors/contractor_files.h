// The contractor files that other systems drop into the import folder, one contractor a
// file: a ".KOV" line of tab-separated fields, or a small XML file read line by line (the
// systems that write it do not all write well-formed XML, so it is not parsed as a
// document). Both are Windows-1250; a file that is valid UTF-8 with letters beyond ASCII (or
// begins with the UTF-8 mark) was written by a system that ignored that, and is converted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "family/core/result.h"

namespace hlv {

// The first line of a KOV file, each text cut to its width.
struct kov_record {
  std::int64_t kod = 0;                      // 6 digits
  std::string nazwa;                         // 80
  std::string kraj;                          // 2
  std::string kod_poczt;                     // 6
  std::string miasto;                        // 50
  std::string adres;                         // 50
  std::string nip, nip_ue, regon;            // 15 each
  std::string konto;                         // 40
  std::int64_t platnik = 0;                  // 6 digits
  std::int64_t termin = 0;                   // 5 digits
  std::string status, stan_k;                // 1 each
  std::string tel_1, tel_2, faks_1, faks_2;  // 20 each
  std::string strona, e_mail;                // 50 each
  std::string rezerwa;                       // 10
};

inline constexpr std::size_t kov_fields = 21;

// Reads the first line of a KOV file. A line of other than 21 fields (a tab inside a name,
// a field left out, a file cut short) or a number field that is not a whole number of its
// digits is a failure that gives the reason, so that no shifted or half value reaches the customer
// table; an empty number field is 0.
result<kov_record> read_kov(std::string_view bytes);

// What the tags of a contractor XML file give; a later line with a tag replaces the value of
// an earlier one.
struct kox_record {
  std::string typ;       // the two characters after <TYP>
  std::int64_t kod = 0;  // <AKRONIM>: the number in the five characters after its first one
  std::string nazwa1, nazwa2, kodp, miasto, ulica, kraj, nip, regon;
};

// Reads the tags of a contractor XML file: lines of at most 250 characters (a longer line
// goes on as the next one), the first tag of the list found in a line taken from it.
kox_record read_kox(std::string_view bytes);

// Whether the type of an XML file is one the import takes: a two-character piece of
// "16,24".
bool kox_type_taken(std::string_view typ);

// The file's text in Windows-1250 (see above).
std::string contractor_text(std::string_view bytes);

}  // namespace hlv
