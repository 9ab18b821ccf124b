/*
 * Turns an intake state into the fixed-column record text and back. format_intake_record() begins
 * each line through start_line() and closes with a checksum over what it has built;
 * write_intake_record() stores that text. apply_record_text() cuts each line into key and value by
 * column and changes only what the lines name, except for notes and marks, which are replaced as a
 * whole. It does not look at the checksum: a caller that needs this asks record_text_damaged()
 * first. Key words and widths are used by both directions and have to change together.
 */
#include "intake/intake_record.h"

#include <algorithm>

#include "family/core/codepage.h"
#include "family/core/file_names.h"
#include "family/core/helpers.h"
#include "family/core/number_text.h"
#include "family/files/files.h"
#include "family/text/lines.h"

namespace hlv {

namespace {

// With the key in columns 1 to 10 and "|" in column 11, a value begins in column 12, which the
// reader writes as key_width + 2.
constexpr std::size_t key_width = 10;
// The reader's limit: whatever a value has beyond 100 characters is ignored. The writer's own
// notes pieces reach at most 50.
constexpr std::size_t value_width = 100;
constexpr std::size_t notes_width = 50;

// A number wider than its field is not cut but shifts what follows, so values must be bounded
// beforehand: 7 in width 2 gives " 7", 123 gives "123".
void right_aligned(std::string& out, std::int64_t n, std::size_t width) {
  std::string digits = std::to_string(n);
  if (digits.size() < width) out.append(width - digits.size(), ' ');
  out += digits;
}

// Key, "|" and the value's beginning; the caller appends the value and the line end.
void start_line(std::string& out, std::string_view key) {
  out += key;
  // The key may have at most 10 characters, as JAZDA_PROB does; the subtraction is unsigned and a
  // longer key would wrap to a huge count.
  out.append(key_width - key.size(), ' ');
  out += '|';
}

void yes_no_line(std::string& out, std::string_view key, const yes_no& pair) {
  start_line(out, key);
  // Only tak decides: both buttons selected give TAK. No answer gives NIE, and reading the record
  // back then selects the NIE button.
  out += pair.tak ? "TAK" : "NIE";
  out += "\r\n";
}

std::string two_digits(int n) {
  return strzero(n, 2);
}

// A notes text ends its lines at CR LF, LF or CR. A record file ends them at LF with every CR
// in front of it: a CR alone belongs to its line, so that a value holding one (notes pasted
// into the office's program) is read whole.
constexpr line_rule notes_rule = line_rule::any_end;
constexpr line_rule record_rule = line_rule::lf_or_crlf;

// Where a line given by the splitter begins in its text.
std::size_t offset_in(std::string_view text, std::string_view line) {
  // `line` must be a view into `text` itself; for a copy the pointer difference would mean
  // nothing.
  return static_cast<std::size_t>(line.data() - text.data());
}

void wrap(std::string_view line, std::vector<std::string>& out) {
  bool any = false;
  while (line.size() > notes_width) {
    // The search starts at index 50, so a blank right after 50 characters still allows a full
    // piece. A line of 60 characters with blanks at 20 and 50 gives pieces of 50 and 9. A blank at
    // index 0 alone would give an empty piece, so the line is then cut like a long word.
    std::size_t blank = line.rfind(' ', notes_width);
    if (blank == std::string_view::npos || blank == 0) {
      out.emplace_back(line.substr(0, notes_width));
      line.remove_prefix(notes_width);
    } else {
      out.emplace_back(line.substr(0, blank));
      line.remove_prefix(blank + 1);
    }
    any = true;
  }
  // An empty line still gives one empty piece, which keeps blank lines in the notes. When wrapping
  // has used up the whole line, such as 50 characters and one blank, no empty piece is added.
  if (!line.empty() || !any) out.emplace_back(line);
}

// Columns `from` (1-based) to `from + count - 1` of `s`, shorter when `s` ends before.
std::string_view columns(std::string_view s, std::size_t from, std::size_t count) {
  // substr() throws when it starts beyond the end, so a line too short for the column gives an
  // empty view.
  if (s.size() < from) return {};
  return s.substr(from - 1, count);
}

// Selects and never clears: NIE from the record and TAK from the notes file leave both selected,
// which is written as TAK. Any value that does not begin with TAK, even an empty one, counts as
// NIE.
void select_yes_no(yes_no& pair, std::string_view value) {
  if (value.starts_with("TAK"))
    pair.tak = true;
  else
    pair.nie = true;
}

int small_number(std::int64_t n) {
  // Clamped before the cast, so that narrowing to int cannot change the value.
  return static_cast<int>(std::clamp<std::int64_t>(n, -999999999, 999999999));
}

}  // namespace

std::string intake_record_name(int order) {
  return "z_" + strzero(order, 6) + ".zlc";
}
std::string intake_notes_name(int order) {
  return "u_" + strzero(order, 6) + ".zlc";
}

int fuel_written(const intake_state& s) {
  // Stops before the last level, because the 0 button and no button at all both give 0.
  for (std::size_t i = 0; i + 1 < fuel_levels.size(); ++i)
    if (s.fuel[i]) return fuel_levels[i];
  return 0;
}

std::vector<std::string> notes_lines(std::string_view notes) {
  std::vector<std::string> out;
  // The record and the printed report both take their lines from here, so they break at the same
  // places.
  for_each_line(notes, notes_rule, [&](std::string_view line) { wrap(line, out); });
  return out;
}

std::uint64_t record_checksum(std::string_view text) {
  // Each character is added as an unsigned byte: accented Windows-1250 letters count 128 to 255,
  // where a signed char would lower the sum. "AB" followed by CR LF gives 65 + 66 = 131, and stays
  // 131 if a server changes the line end.
  std::uint64_t sum = 0;
  for (char c : text)
    if (c != '\r' && c != '\n') sum += static_cast<unsigned char>(c);
  return sum;
}

std::string format_intake_record(const intake_state& s, const datetime& now) {
  std::string out;
  out.reserve(1200 + s.notes.size() + 24 * s.marks.size());
  start_line(out, "TIME_REJ");
  out += ttoc(now);
  out += "\r\n";
  start_line(out, "PRACOWNIK");
  right_aligned(out, s.employee, 6);
  out += "\r\n";
  start_line(out, "ZLECENIE");
  out += strzero(s.order, 6);
  out += "\r\n";
  start_line(out, "LICZNIK");
  right_aligned(out, s.odometer, 8);
  out += "\r\n";
  start_line(out, "PALIWO");
  right_aligned(out, fuel_written(s), 3);
  out += "\r\n";
  yes_no_line(out, "JAZDA_PROB", s.test_drive);
  yes_no_line(out, "MYCIE_POJA", s.wash);
  yes_no_line(out, "SPRZ_WNETR", s.interior);
  // The file numbers items from 1, the table from 0: item 3 writes STAN-03 from checklist[2][0]
  // and ZGODA-03 from checklist[2][1].
  for (int i = 1; i <= checklist_items; ++i) {
    const auto& item = s.checklist[static_cast<std::size_t>(i - 1)];
    start_line(out, "STAN-" + two_digits(i));
    right_aligned(out, item[0], 2);
    out += "\r\n";
    start_line(out, "ZGODA-" + two_digits(i));
    right_aligned(out, item[1], 2);
    out += "\r\n";
  }
  for (const std::string& line : notes_lines(s.notes)) {
    start_line(out, "UWAGI");
    out += line;
    out += "\r\n";
  }
  for (const damage_mark& m : s.marks) {
    if (!m.shown) continue;
    start_line(out, "ZNAK");
    right_aligned(out, m.x, 5);
    right_aligned(out, m.y, 5);
    out += "\r\n";
  }
  // Taken before start_line() begins the C_SUM= line, whose own key would otherwise be counted.
  std::uint64_t sum = record_checksum(out);
  start_line(out, "C_SUM=");
  out += std::to_string(sum);
  out += "\r\n";
  return out;
}

result<> write_intake_record(const std::filesystem::path& folder, const intake_state& s,
                             const datetime& now) {
  return write_file_atomic(folder / intake_record_name(s.order), format_intake_record(s, now));
}

void apply_record_text(std::string_view text, bool notes_file, intake_state& s) {
  std::string notes;
  std::vector<damage_mark> marks;
  for_each_line(text, record_rule, [&](std::string_view line) {
    std::string_view key = columns(line, 1, key_width);
    std::string_view val = columns(line, key_width + 2, value_width);
    // Two fields of five columns without a separator: "  120   45" gives x 120 and y 45.
    if (key.starts_with("ZNAK")) {
      marks.push_back({small_number(val_whole(columns(val, 1, 5))),
                       small_number(val_whole(columns(val, 6, 5))), true});
    } else if (key.starts_with("LICZNIK")) {
      s.odometer = std::clamp<std::int64_t>(val_whole(val), 0, odometer_max);
    } else if (key.starts_with("PALIWO")) {
      std::int64_t n = val_whole(val);
      // The search leaves out the last level and returns its position when nothing matches, so the
      // index stays in range: 75 gives button 1, while 0 and an unknown 60 both give button 4.
      // Levels selected earlier remain selected.
      auto at = std::find(fuel_levels.begin(), fuel_levels.end() - 1, n);
      s.fuel[static_cast<std::size_t>(at - fuel_levels.begin())] = true;
    } else if (key.starts_with("JAZDA_PROB")) {
      select_yes_no(s.test_drive, val);
    } else if (key.starts_with("MYCIE_POJA")) {
      select_yes_no(s.wash, val);
    } else if (key.starts_with("SPRZ_WNETR")) {
      select_yes_no(s.interior, val);
    } else if (key.starts_with("STAN") || key.starts_with("ZGODA")) {
      bool state = key.starts_with("STAN");
      // The number follows the hyphen: column 6 after "STAN-", column 7 after "ZGODA-".
      std::int64_t item = val_whole(columns(key, state ? 6 : 7, 2));
      if (item >= 1 && item <= checklist_items)
        s.checklist[static_cast<std::size_t>(item - 1)][state ? 0 : 1] =
            small_number(val_whole(columns(val, 1, 2)));
    } else if (key.starts_with("UWAGI")) {
      notes += rtrim(val);
      notes += "\r\n";
    }
  });
  // Replaced even when the text has no UWAGI line, so a notes file without one empties the notes.
  // ZNAK lines in a notes file are parsed but dropped.
  s.notes = std::move(notes);
  if (!notes_file) s.marks = std::move(marks);
}

std::optional<std::string> record_value(std::string_view text, std::string_view key) {
  std::optional<std::string> found;
  for_each_line(text, record_rule, [&](std::string_view line) {
    // The first matching line wins; the walk goes on, but later matches are ignored.
    if (!found && columns(line, 1, key_width).starts_with(key))
      found = std::string(rtrim(columns(line, key_width + 2, value_width)));
  });
  return found;
}

datetime record_time(std::string_view text) {
  std::optional<std::string> v = record_value(text, "TIME_REJ");
  // Only the width of a date and time is passed on, so further text in the value does not reach
  // ctot().
  return v ? ctot(std::string_view(*v).substr(0, datetime_text_width)) : datetime{};
}

checksum_check checksum_of_record(std::string_view text) {
  std::optional<checksum_check> found;
  for_each_line(text, record_rule, [&](std::string_view line) {
    // The first C_SUM= line decides, and lines after it are not covered by the sum.
    if (found || !columns(line, 1, key_width).starts_with("C_SUM=")) return;
    std::size_t at = offset_in(text, line);
    std::string_view sum = trim(columns(line, key_width + 2, value_width));
    bool digits = !sum.empty() &&
                  std::all_of(sum.begin(), sum.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Compared as text, so an overlong number cannot overflow; leading zeros make it wrong, as
    // "0131" is not "131".
    found = digits && sum == std::to_string(record_checksum(text.substr(0, at)))
                ? checksum_check::matches
                : checksum_check::wrong;
  });
  return found.value_or(checksum_check::missing);
}

bool record_text_damaged(std::string_view text, bool notes_file) {
  checksum_check c = checksum_of_record(text);
  return c == checksum_check::wrong || (c == checksum_check::missing && !notes_file);
}

std::optional<std::string> read_record_text(const std::filesystem::path& path) {
  auto bytes = read_file(path);
  if (!bytes) return std::nullopt;
  return text_file_as_cp1250(*bytes);
}

intake_state intake_content(const intake_state& s) {
  intake_state c = s;
  // Set to the same fixed values in every copy, so that comparing two results with == sees
  // differences in the intake only.
  c.order = 0;
  c.employee = 0;
  c.advisor = 0;
  std::erase_if(c.marks, [](const damage_mark& m) { return !m.shown; });
  return c;
}

intake_state record_content(std::string_view text) {
  // Starts from an empty state because selections are only ever added; these then come from this
  // text alone.
  intake_state s;
  apply_record_text(text, false, s);
  return s;
}

bool read_record_file(const std::filesystem::path& path, intake_state& s) {
  std::optional<std::string> text = read_record_text(path);
  if (!text) return false;
  std::string name = fs_name(path.filename());
  apply_record_text(*text, !name.empty() && (name[0] == 'u' || name[0] == 'U'), s);
  return true;
}

}  // namespace hlv
