#include "family/print/printer_list.h"

#include "family/core/helpers.h"
#include "family/core/number_text.h"
#include "family/files/files.h"
#include "family/text/lines.h"

namespace hlv {

const std::vector<printer_group>& printer_groups() {
  static const std::vector<printer_group> groups{
      {"SKL",
       {"faktura - oryginał", "faktura - pierwsza kopia", "faktura - pozostałe kopie",
        "dokumenty magazynowe", "inne wydruki", "WZ do faktury"}},
      {"WKS",
       {"faktura - oryginał", "faktura - pierwsza kopia", "faktura - pozostałe kopie",
        "WZ do zlecenia", "inne wydruki"}},
      {"DLR",
       {"faktura - oryginał", "faktura - pierwsza kopia", "faktura - pozostałe kopie",
        "dokumenty magazynowe", "inne wydruki"}},
      {"QRB",
       {"faktura - oryginał", "faktura - pierwsza kopia", "faktura - pozostałe kopie",
        "inne wydruki"}},
      {"MNX",
       {"faktura - oryginał", "faktura - pierwsza kopia", "faktura - pozostałe kopie",
        "inne wydruki"}},
  };
  return groups;
}

std::filesystem::path printer_list_path(const runtime& rt) {
  return rt.family_folder() / printer_list_file;
}

namespace {

std::string_view unquoted(std::string_view field) {
  // The size check keeps a lone quote from counting as both the opening and the closing one.
  if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
    return field.substr(1, field.size() - 2);
  // One quote without its partner (a name cut short) is dropped too.
  if (!field.empty() && field.front() == '"') field.remove_prefix(1);
  // Checked for empty again because the line above may have removed the only character.
  if (!field.empty() && field.back() == '"') field.remove_suffix(1);
  return field;
}

// Cuts or pads to exactly `width`: with 3, "AB" becomes "AB " and "ABCD" becomes "ABC".
std::string held(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}

}  // namespace

std::optional<std::vector<printer_row>> read_printer_list(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return std::nullopt;
  // The list is a few dozen lines; anything far larger is no printer list.
  auto text = read_file(file, 1 << 20);
  if (!text) return std::nullopt;
  return parse_printer_list(*text);
}

std::vector<printer_row> parse_printer_list(std::string_view text) {
  std::vector<printer_row> rows;
  for_each_line(text, line_rule::any_end, [&](std::string_view line) {
    // Removed before the fields are split, as it would otherwise stand after the closing quote and
    // keep unquoted from seeing the pair. Alone on a line it leaves an empty line, which has no
    // tab and is skipped.
    if (!line.empty() && line.back() == '\x1a') line.remove_suffix(1);
    auto tab = line.find('\t');
    if (tab == std::string_view::npos) return;
    std::string_view code = line.substr(0, tab), rest = line.substr(tab + 1);
    auto tab2 = rest.find('\t');
    // Without a second tab tab2 is npos and the number field is all of the rest. With one, the
    // name takes everything after it, further tabs included.
    std::string_view number = rest.substr(0, tab2);
    std::string_view name = tab2 == std::string_view::npos ? "" : rest.substr(tab2 + 1);
    printer_row r;
    r.code = held(unquoted(code), 3);
    std::int64_t n = val_whole(unquoted(number));
    // Negative numbers become 0 as well as those above 999; the row itself is kept.
    r.number = n >= 0 && n <= 999 ? static_cast<int>(n) : 0;
    r.printer = held(unquoted(name), printer_name_width);
    rows.push_back(std::move(r));
  });
  return rows;
}

std::string format_printer_list(const std::vector<printer_row>& rows) {
  std::string out;
  for (const auto& r : rows) {
    // The name loses its padding here, while the code is written as it is held, so "AB " keeps its
    // blank between the quotes.
    out += '"' + r.code + "\"\t" + std::to_string(r.number) + "\t\"" +
           std::string(rtrim(std::string_view(r.printer).substr(0, printer_name_width))) + "\"\r\n";
  }
  return out;
}

result<> write_printer_list(const std::filesystem::path& file,
                            const std::vector<printer_row>& rows) {
  return write_file_atomic(file, format_printer_list(rows));
}

std::optional<std::string> assigned_printer(const runtime& rt, std::string_view code, int number) {
  auto rows = read_printer_list(printer_list_path(rt));
  if (!rows) return std::nullopt;
  for (const auto& r : *rows) {
    // r.code always has three characters, so a shorter `code` must come padded with blanks to
    // match.
    if (r.code != code || r.number != number) continue;
    std::string name(trim(r.printer));
    if (name.empty()) return std::nullopt;
    // Read as unsigned char because Polish letters lie above 127 and, where char is signed, would
    // be negative and count as control characters.
    for (unsigned char c : name)
      if (c == '"' || c < 32 || c == 127) return std::nullopt;
    return name;
  }
  return std::nullopt;
}

std::string ask_druk(const runtime& rt, std::string_view code, int number) {
  auto name = assigned_printer(rt, code, number);
  // The leading blank lets the clause follow directly on a command: for Kyocera_FS1370 the result
  // is a blank, NAME, a blank and "Kyocera_FS1370" in its quotes.
  return name ? " NAME \"" + *name + '"' : "";
}

}  // namespace hlv
