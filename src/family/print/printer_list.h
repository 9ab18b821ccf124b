// The printer list file of a workstation, lista_drukarek.csv in the family folder: which print
// queue each document row of each module goes to. One line per row, CR LF at the end, three
// fields separated by one tab:
//
//   "SKL"<tab>1<tab>"Kyocera_FS1370"
//   "WKS"<tab>4<tab>""
//
// the module code in double quotes, the row number in plain digits, the printer name in
// double quotes with its trailing blanks removed (empty: the print dialog chooses).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "family/core/result.h"
#include "family/core/runtime.h"

namespace hlv {

inline constexpr const char* printer_list_file = "lista_drukarek.csv";
inline constexpr std::size_t printer_name_width = 200;

// A module's group of document rows in the printer settings; row n carries captions[n - 1].
struct printer_group {
  std::string code;  // "SKL", "WKS", "DLR", "QRB", "MNX"
  std::vector<std::string> captions;
};
// The five groups in the order the file lists them: SKL 1-6, WKS 1-5, DLR 1-5, QRB 1-4,
// MNX 1-4, 24 rows in all.
const std::vector<printer_group>& printer_groups();

struct printer_row {
  std::string code;     // 3 characters
  int number = 0;       // the row's number within its module
  std::string printer;  // up to 200 characters; empty: the print dialog chooses
};

std::filesystem::path printer_list_path(const runtime& rt);

// Reads the list as readers of the family do: a field with or without its double quotes, an
// end-of-file character (26) after the last line ignored, a missing field empty, the code
// held in 3 characters and the name in 200. A line with no tab is no row. Nothing when the
// file is missing or cannot be read.
std::optional<std::vector<printer_row>> read_printer_list(const std::filesystem::path& file);
// The same reading of the file's text. A row number beyond what a number field holds is 0,
// no row.
std::vector<printer_row> parse_printer_list(std::string_view text);

// The file's text for `rows`, as the settings form writes it.
std::string format_printer_list(const std::vector<printer_row>& rows);
result<> write_printer_list(const std::filesystem::path& file,
                            const std::vector<printer_row>& rows);

// The printer assigned to module `code`, row `number`: the first line of the file for exactly
// that code and number decides. Nothing without the file, without such a line, or when its
// printer name is empty; nothing either for a name that no print queue can have (a double
// quote or a control character in it), which the print command could not hold.
std::optional<std::string> assigned_printer(const runtime& rt, std::string_view code, int number);

// ask_druk: " NAME " and the printer name in double quotes, for the module's print command;
// empty when the row has no printer, and the document then goes through the print dialog.
std::string ask_druk(const runtime& rt, std::string_view code, int number);

}  // namespace hlv
