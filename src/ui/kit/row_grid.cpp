/*
 * Sets the Qt options that row grids share, then those the look asks for.
 */
#include "ui/kit/row_grid.h"

#include <QHeaderView>
#include <QTableView>

#include "ui/kit/touch.h"

namespace hlv::ui {

void make_row_grid(QTableView* grid, row_grid_look look) {
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  if (!look.row_numbers) grid->verticalHeader()->hide();
  // The vertical header holds the row heights even while hidden, so this works without row
  // numbers.
  if (look.touch_rows) grid->verticalHeader()->setDefaultSectionSize(touch_row_height);
  if (look.stretch_last) grid->horizontalHeader()->setStretchLastSection(true);
}

}  // namespace hlv::ui
