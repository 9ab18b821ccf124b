// The intake record z_NNNNNN.zlc and the intake notes file u_NNNNNN.zlc: one order's vehicle
// intake as the tablet and the office exchange it. The writer and the reader live side by
// side so that the format is defined in this one place.
//
// Every line is a key of 10 characters (the key word filled up with blanks), "|" and the
// value; every line ends with CR LF. The record holds, in this order: TIME_REJ, PRACOWNIK,
// ZLECENIE, LICZNIK, PALIWO, JAZDA_PROB, MYCIE_POJA, SPRZ_WNETR, STAN-01, ZGODA-01 ... STAN-14,
// ZGODA-14, one UWAGI line per notes line, one ZNAK line per shown damage mark and the C_SUM=
// line, the sum of the character codes of every line above it (CR and LF not counted).
//
// Choices of this module where the office's description leaves room:
// - Notes lines longer than 50 characters break at the last blank that lets the piece hold at
//   most 50 characters; that one blank is dropped and the piece keeps whatever is in front of
//   it. Without such a blank (a word longer than 50) the line is cut after 50 characters.
// - The notes text may separate its lines by CR LF, CR or LF (the notes box of the card gives
//   LF); the reader builds it with CR LF.
// - The reader ends a line at LF and drops every CR in front of it, so that LF alone (a file
//   stored by an FTP server in its own convention) and CR CR LF (a CR LF file sent by a server
//   that adds a CR to every LF of an ASCII download) read as CR LF does; a last line without
//   an end is read too. A CR alone inside a line is part of it: in a notes value it is a line
//   break that the writer turns into a further UWAGI line.
// - A file that starts with a UTF-8 byte-order mark, or that is UTF-8 throughout, is read as
//   its text in Windows-1250 (text_file_as_cp1250).
// - The checksum is checked when a file is fetched (checksum_of_record): an intake record
//   whose C_SUM= line is missing or wrong, or a notes file whose C_SUM= line is wrong, is
//   damaged and is not read. A notes file without any C_SUM= line is taken as it is: the
//   office need not write one.
// - A STAN or ZGODA line whose item number is outside 1 to 14 is ignored.
// - An odometer read from a file is kept within 0 to 99999999, the range of the card's box, so
//   that it is written back within its eight columns.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "family/core/result.h"
#include "family/core/value.h"

namespace hlv {

inline constexpr int checklist_items = 14;
inline constexpr std::int64_t odometer_max = 99999999;

// [item - 1][0] the item's state, [item - 1][1] the customer's consent: 1 "+", -1 "-", 0 not
// marked; a file may bring other values from -9 to 99.
using checklist_table = std::array<std::array<int, 2>, checklist_items>;

// The fuel buttons in the order the card shows them; fuel[i] of the state is button i.
inline constexpr std::array<int, 5> fuel_levels{100, 75, 50, 25, 0};

// The TAK and NIE buttons of one question; both, one or none may be selected.
struct yes_no {
  bool tak = false;
  bool nie = false;
  friend bool operator==(const yes_no&, const yes_no&) = default;
};

// A damage mark: pixels from the top-left corner of the picture area. A mark the advisor has
// unticked is hidden and is not written.
struct damage_mark {
  int x = 0, y = 0;
  bool shown = true;
  friend bool operator==(const damage_mark&, const damage_mark&) = default;
};

// What one intake card holds.
struct intake_state {
  int order = 0;               // 0 to 999999
  std::int64_t employee = 0;   // employee code of the advisor slot
  std::int64_t advisor = 0;    // advisor code; names the advisor folder
  std::int64_t odometer = 0;   // km, 0 to 99999999
  std::array<bool, 5> fuel{};  // by fuel_levels
  yes_no test_drive, wash, interior;
  checklist_table checklist{};
  std::string notes;  // lines separated by line breaks
  std::vector<damage_mark> marks;
  friend bool operator==(const intake_state&, const intake_state&) = default;
};

// "z_004711.zlc" and "u_004711.zlc".
std::string intake_record_name(int order);
std::string intake_notes_name(int order);

// What PALIWO says: the highest selected level of 100, 75, 50 and 25, otherwise 0.
int fuel_written(const intake_state& s);
// The UWAGI values the notes give, in order.
std::vector<std::string> notes_lines(std::string_view notes);
// The sum of the character codes of `text`, CR and LF not counted.
std::uint64_t record_checksum(std::string_view text);

// The whole record file as it is written at `now`.
std::string format_intake_record(const intake_state& s, const datetime& now);
// Writes the record into `folder` (the advisor folder), replacing a file of the same name,
// under a temporary name renamed into place. The failure when it cannot; an earlier record of
// that name is then left as it was.
result<> write_intake_record(const std::filesystem::path& folder, const intake_state& s,
                             const datetime& now);

// What the C_SUM= line of a record file's text says of the lines above it.
enum class checksum_check { matches, wrong, missing };
checksum_check checksum_of_record(std::string_view text);
// Whether a fetched file can be read: see the choices above. `notes_file` as for the reader.
bool record_text_damaged(std::string_view text, bool notes_file);

// The text of a record file as the reader takes it (text_file_as_cp1250); nothing when it
// cannot be read.
std::optional<std::string> read_record_text(const std::filesystem::path& path);
// What a record file carries beyond the order, its time and its checksum: the state it gives
// an otherwise empty one (see intake_content).
intake_state record_content(std::string_view text);
// The state with what identifies the card (order, employee, advisor) left out and only the
// shown marks, so that two intakes compare by what a record of them would say.
intake_state intake_content(const intake_state& s);

// The value of the first line whose key begins with `key`, blanks at its end dropped;
// nothing when there is no such line.
std::optional<std::string> record_value(std::string_view text, std::string_view key);
// The TIME_REJ of a record's text, read by the same column rules; empty when it has none.
datetime record_time(std::string_view text);

// A record file's text applied to the state. A notes file replaces the notes and adds to the
// selections but leaves the marks alone; an intake record also replaces the marks.
void apply_record_text(std::string_view text, bool notes_file, intake_state& s);
// The file at `path` applied to the state; a file whose name begins with "u" or "U" is a notes
// file. False, and the state unchanged, when the file cannot be read.
bool read_record_file(const std::filesystem::path& path, intake_state& s);

}  // namespace hlv
