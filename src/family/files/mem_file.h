// Settings files (*.MEM): named variables saved and restored, the family's way of keeping
// settings. The format is a text file of our own, one variable a line:
//
//   HLV-MEM 1
//   dor_i1 C "Pch\xb3a"            text; \\ \" \r \n \t and \xHH escapes, other bytes as they are
//   dor_d1 N 12                    number, shortest form that reads back to the same double
//   glob_out L T                   logical, T or F
//   glob_dzis D 2008.01.10         date; D - is the empty date
//   t_start T 2008.01.10 14:05:33  date-time; T - is empty
//   hopen U                        no value
//   tb_wyn A 14 2                  array, followed by rows*cols cell lines, row by row:
//    N 0                           (a blank, then a type letter and a value as above)
//
// Lines end in LF (CR LF is accepted); the file is Windows-1250 like every other text here.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "family/core/result.h"
#include "family/core/runtime.h"

namespace hlv {

using named_value = std::pair<std::string, value>;

std::string format_mem(const std::vector<named_value>& vars);
// The variables of a file, or the failure naming the first bad line (`out` is then empty).
result<> parse_mem(std::string_view text, std::vector<named_value>& out);

// The file name as the family passes it ("DOR", "CON_PAR.MEM", "c:\x\HLV_KPT"): ".MEM" is
// added when there is no extension, and a relative name lies in the current folder.
std::filesystem::path mem_path(const runtime& rt, std::string_view file);
bool mem_exists(const runtime& rt, std::string_view file);

enum class mem_load { loaded, missing, failed };

// The variables the file holds, without setting any; a file that cannot be read or is damaged
// tells the user once, as restore_mem does.
mem_load read_mem(runtime& rt, std::string_view file, std::vector<named_value>& out);

// Sets every variable the file holds and leaves all others as they are. A missing file
// changes nothing and says nothing; a file that cannot be read or is damaged changes nothing
// and tells the user once.
mem_load restore_mem(runtime& rt, std::string_view file);

// Replaces the file with every variable whose name begins with `prefix`. On failure the user
// is told, the old file stays whole and the result is false.
bool save_mem(runtime& rt, std::string_view file, std::string_view prefix);
// The same with the values given (settings saved in another form than they are held in).
bool save_mem_values(runtime& rt, std::string_view file, const std::vector<named_value>& vars);

}  // namespace hlv
