// all_sets: the run-time environment every family program assumes. In this program most of
// its thirteen settings are properties of the code rather than switches to set at run time;
// each is listed here with what it became.
//
//  1. Status bar with a clock: the main window (hlv_ui main_window) always carries one.
//  2. 24-hour clock: ttoc() writes "2008.01.10 14:05:33"; nothing else formats times.
//  3. Date text "yyyy.mm.dd": dtoc()/ctod() in family/core/value.h are the one date text form;
//     an empty date is 10 blanks.
//  4. Overwrite without asking: files are replaced whole (write_file_atomic), never with a
//     question.
//  5. Tables shared unless exclusive is asked for: the default of the table layer.
//  6. A text box is left only on Enter or Tab: Enter in a field moves to the next control as
//     Tab does (ui/kit/screen.h, enter_moves_on), unless the screen's Enter presses its
//     default button or the field acts on Enter itself; no view moves the focus by itself
//     when a field fills up (QLineEdit never does).
//  7. Deleted records invisible: the table layer filters them from every read and scan.
//  8. Several records locked at once: the table layer's locks are per record.
//  9. One default set of open tables: the runtime's one table registry.
// 10. No code-page question on opening a table: tables hold Windows-1250 text as is.
// 11. All text Windows-1250: std::string holds Windows-1250 bytes everywhere below hlv_ui;
//     the Qt edge converts with to_utf8()/from_utf8() (family/core/codepage.h).
// 12. No per-user resource file: no view saves geometry or layouts (no QSettings).
// 13. No echo of command results: the program writes nothing to a console.
#pragma once

#include "family/core/runtime.h"

namespace hlv {

// Creates `err_info` empty. Safe to call again: it empties `err_info` again.
void all_sets(runtime& rt);

}  // namespace hlv
