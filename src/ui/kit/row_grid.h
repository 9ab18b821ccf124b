// The grids of rows that lists and registers show: the user reads them and picks a row,
// nothing is edited in place.
#pragma once

class QTableView;

namespace hlv::ui {

// What sets one row grid apart from another.
struct row_grid_look {
  bool row_numbers = false;   // the row headings at the left (record numbers) shown
  bool touch_rows = false;    // rows of touch_row_height, each a line a finger can take
  bool stretch_last = false;  // the last column takes the width the others leave
};

// Makes `grid` a list to read: no editing, a tap selects its whole row, one row at a time.
void make_row_grid(QTableView* grid, row_grid_look look = {});

}  // namespace hlv::ui
