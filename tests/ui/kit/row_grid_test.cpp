#include "ui/kit/row_grid.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>
#include <QTest>
#include <set>

namespace hlv {
namespace {

// Three rows of three cells, each reading "row,column".
struct grid_fixture : ::testing::Test {
  grid_fixture() {
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c)
        grid.setItem(r, c, new QTableWidgetItem(QStringLiteral("%1,%2").arg(r).arg(c)));
    grid.resize(500, 300);
  }
  void show() {
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  }
  void tap(int row, int column, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, keys,
                      grid.visualRect(grid.model()->index(row, column)).center());
  }
  // The rows with a selected cell, and how many cells are selected.
  std::set<int> selected_rows(int* cells = nullptr) const {
    std::set<int> rows;
    const auto indexes = grid.selectionModel()->selectedIndexes();
    for (const auto& i : indexes) rows.insert(i.row());
    if (cells) *cells = static_cast<int>(indexes.size());
    return rows;
  }
  QTableWidget grid{3, 3};
};

TEST_F(grid_fixture, ATapSelectsTheWholeRowAndOnlyOneRowAtATime) {
  ui::make_row_grid(&grid);
  show();
  int cells = 0;
  tap(1, 1);
  EXPECT_EQ(selected_rows(&cells), std::set<int>{1});
  EXPECT_EQ(cells, 3);
  tap(2, 0, Qt::ControlModifier);
  EXPECT_EQ(selected_rows(&cells), std::set<int>{2});
  EXPECT_EQ(cells, 3);
  tap(0, 2, Qt::ShiftModifier);
  EXPECT_EQ(selected_rows(), std::set<int>{0});
}

TEST_F(grid_fixture, NothingIsEditedInPlace) {
  ui::make_row_grid(&grid);
  show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
  grid.setCurrentCell(1, 1);
  // Keys go where the keyboard is: to an editor, were one opened.
  auto type = [](const QString& text) {
    QTest::keyClicks(QApplication::focusWidget(), text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();  // an editor hands over what was typed from the event loop
  };
  type(QStringLiteral("xy"));  // typing over a cell
  QTest::keyClick(&grid, Qt::Key_F2);
  type(QStringLiteral("zz"));  // the edit key
  EXPECT_EQ(grid.item(1, 1)->text(), QStringLiteral("1,1"));
  EXPECT_EQ(QApplication::focusWidget(), &grid);
}

TEST_F(grid_fixture, TheLookOptions) {
  ui::make_row_grid(&grid);
  show();
  EXPECT_FALSE(grid.verticalHeader()->isVisible());
  const int last_right = grid.columnViewportPosition(2) + grid.columnWidth(2);
  EXPECT_LT(last_right, grid.viewport()->width());

  QTableWidget numbered(3, 3);
  ui::make_row_grid(&numbered, {.row_numbers = true, .touch_rows = true, .stretch_last = true});
  numbered.resize(500, 300);
  numbered.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&numbered));
  EXPECT_TRUE(numbered.verticalHeader()->isVisible());
  for (int r = 0; r < 3; ++r) EXPECT_EQ(numbered.rowHeight(r), 40);  // a finger's line
  EXPECT_EQ(numbered.columnViewportPosition(2) + numbered.columnWidth(2),
            numbered.viewport()->width());
}

}  // namespace
}  // namespace hlv
