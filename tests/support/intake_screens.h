// Screens that a model test opens and does not look at: a card's checklist, and the board's
// order list and options.
#pragma once

#include "intake/akt_zlec.h"
#include "intake/main_t.h"

namespace hlv::test {

struct no_checklist : card_navigator {
  void open_checklist() override {}
};

struct no_board_screens : board_navigator {
  void open_order_list(int) override {}
  void open_options() override {}
};

}  // namespace hlv::test
