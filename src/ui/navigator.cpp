#include "ui/navigator.h"

#include <QApplication>

#include "startup/advisors.h"
#include "ui/qt_text.h"
#include "ui/working_folder_view.h"

namespace hlv::ui {

void navigator::open_get_sys_dir(get_sys_dir& dialog) {
  working_folder_view view(dialog, QApplication::activeWindow());
  view.exec();
}

// The order list and the options screen come in the next versions; until then the board
// says so rather than doing nothing.
void navigator::open_order_list(int slot) {
  advisor_slot a = advisor(rt_, slot);
  rt_.ui().show_message({"Lista zleceń doradcy " + a.first_name + " " + a.last_name +
                             " będzie dostępna w następnej wersji programu.\nFolder doradcy: " +
                             advisor_folder_name(a.advisor),
                         "Lista zleceń", buttons::ok, icon::information, 4000});
}

void navigator::open_options() {
  rt_.ui().show_message({"Opcje programu będą dostępne w następnej wersji programu.", "Opcje",
                         buttons::ok, icon::information, 4000});
}

}  // namespace hlv::ui
