/*
 * Turns the events of a day cell into actions on the schedule's forms and on the calendar. The
 * date comes from the start of the cell's comment through day(), and the calendar is known only
 * through calendar_screen. The forms are local to the handlers, which works because the screens'
 * calls return only after the window has closed.
 */
#include "dialogs/schedule/shape_kal.h"

#include "dialogs/schedule/crm_old.h"
#include "dialogs/schedule/graf_dnia.h"
#include "dialogs/signin/user_table.h"
#include "family/core/helpers.h"
#include "family/tables/table_registry.h"

namespace hlv {

long day_task(runtime& rt, const date& day, double staff_number) {
  table* crm = rt.tables().find(crm_alias);
  if (!crm || day.empty()) return 0;
  int order = crm->order();
  // The scan moves a table that others use too, so its order and record are kept here and put back
  // at the end.
  long keep = crm->eof() ? 0 : crm->recno();
  crm->set_order(0);
  long open = 0, any = 0;
  crm->scan([&] {
    if (crm->date("termin") != day || crm->number("pracownik") != staff_number) return true;
    // The first match is kept as a fallback while the scan looks for an open task. With record 12
    // "OLD" and record 15 "NEW" the result is 15; with both "OLD" it is 12.
    if (any == 0) any = crm->recno();
    std::string status(rtrim(crm->text("status")));
    if (status == "NEW" || status == "AKT") {
      open = crm->recno();
      return false;
    }
    return true;
  });
  crm->set_order(order);
  if (keep > 0) crm->go_to(keep);
  return open ? open : any;
}

shape_kal::shape_kal(runtime& rt, calendar_screen& calendar, schedule_screens& screens,
                     std::string comment)
    : rt_(rt), calendar_(calendar), screens_(screens), comment_(std::move(comment)) {}

date shape_kal::day() const {
  return ctod(std::string_view(comment_).substr(0, date_text_width));
}

void shape_kal::click() {
  // In this module a click does nothing at all, and glob_data keeps its value.
  if (module_code(rt_) == "PRS") return;
  if (calendar_.pole_zwrot() != "D") {
    // The contact forms are modal: the one opened before has closed by the time a day can
    // be clicked again.
    crm_old form(rt_, day_task(rt_, day(), rt_.vars().number("has_prac")));
    form.open();
    screens_.open_crm_old(form);
  } else {
    calendar_.release();
  }
  rt_.vars().set("glob_data", day());
}

void shape_kal::right_click() {
  graf_dnia form(rt_, day(), calendar_.pole_typ(), calendar_.pole_kto());
  form.open();
  screens_.open_graf_dnia(form);
  // The calendar closes even when the form was cancelled, and glob_data is not touched.
  calendar_.release();
}

void shape_kal::double_click() {
  rt_.vars().set("glob_data", day());
  if (date_form* f = calendar_.prd_obj()) f->set_pole_data(day());
  calendar_.release();
}

}  // namespace hlv
