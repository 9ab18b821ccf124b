// shape_kal: the day cell that a calendar screen places on each day of a month, and the
// contract between the cells and their calendar screen.
//
// A click opens the contact form for the day (outside the date-picking mode) or closes the
// calendar (in it); a right click opens the day schedule form; a double click hands the
// date to the form registered for it (prd_obj) and closes the calendar. The chosen date is
// left in glob_data.
#pragma once

#include <string>

#include "family/core/runtime.h"
#include "family/core/staff_code.h"
#include "family/core/value.h"

namespace hlv {

class graf_dnia;
class crm_old;
class kal_mies;

// Opens the schedule's forms, each over the window in front; every call returns when its
// window has closed.
class schedule_screens {
 public:
  virtual ~schedule_screens() = default;
  virtual void open_graf_dnia(graf_dnia& form) = 0;
  virtual void open_crm_old(crm_old& form) = 0;
  virtual void open_kal_mies(kal_mies& screen) = 0;
};

// A form opened elsewhere for a date, with its date box pole_data.
class date_form {
 public:
  virtual ~date_form() = default;
  virtual void set_pole_data(const date& d) = 0;
};

// What a calendar screen that places day cells provides.
class calendar_screen {
 public:
  virtual ~calendar_screen() = default;
  virtual std::string pole_zwrot() const = 0;  // "D": opened to pick a date
  virtual std::string pole_typ() const = 0;    // schedule type shown
  virtual staff_code pole_kto() const = 0;     // owner shown
  virtual date_form* prd_obj() const = 0;      // the form registered for a date, or none
  virtual void release() = 0;                  // the calendar screen closes
};

// The contact task a click on a day shows: the first task due that day for the employee
// that is still new or running, else the first task due that day for him; 0 when there is
// none (the contact form then stays empty).
long day_task(runtime& rt, const date& day, double staff_number);

class shape_kal {
 public:
  // `comment` begins with the cell's date as "yyyy.mm.dd".
  shape_kal(runtime& rt, calendar_screen& calendar, schedule_screens& screens, std::string comment);

  const std::string& comment() const { return comment_; }
  date day() const;

  void click();
  void right_click();
  void double_click();

 private:
  runtime& rt_;
  calendar_screen& calendar_;
  schedule_screens& screens_;
  std::string comment_;
};

}  // namespace hlv
