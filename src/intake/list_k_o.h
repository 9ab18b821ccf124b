// list_k_o: the inspection checklist. Fourteen items under four headings, each with a state
// pair and a consent pair of "+" and "-" buttons; "GOTOWE" stores the marks into the run's
// checklist table tb_wyn, the close box leaves tb_wyn as it was.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "family/core/runtime.h"
#include "intake/intake_record.h"

namespace hlv {

// tb_wyn as whole numbers: row i, column 1 the state and column 2 the consent of item i. A
// table that does not exist yet (or has another shape) reads as zeros.
checklist_table load_tb_wyn(const runtime& rt);
// Replaces all 28 values of tb_wyn, creating the 14 x 2 table when it is missing.
void store_tb_wyn(runtime& rt, const checklist_table& t);

enum class checklist_column { state = 0, consent = 1 };  // "STAN", "ZGODA KLIENTA"
enum class checklist_sign { plus = 1, minus = -1 };      // "+", "-"

struct checklist_group {
  std::string heading;
  int first = 0, last = 0;  // items first to last
};

struct checklist_row {
  int item = 0;        // 1 to 14
  std::string number;  // "1." to "14."
  std::string caption;
  int group = 0;                  // index into groups()
  bool heading_above = false;     // the first item of its group: the group heading stands above
  bool heavy_line_below = false;  // the last item of a group that another group follows
  // What the pair shows: 1 "+" selected, -1 "-" selected, 0 neither.
  std::array<int, 2> marks{};  // by checklist_column
};

class list_k_o {
 public:
  explicit list_k_o(runtime& rt);

  // Opening: the pairs show tb_wyn; a value other than 1 and -1 shows neither button selected.
  void activate();
  // A tap on one of the 56 buttons.
  void tap(int item, checklist_column column, checklist_sign sign);
  // "GOTOWE": stores every pair into tb_wyn and closes.
  void done();
  // The window's close box: every change since opening is dropped.
  void close_box() { closed_ = true; }
  // Escape does not close the checklist.
  void escape() {}

  const std::string& caption() const { return caption_; }
  const std::string& state_heading() const { return state_heading_; }      // "STAN"
  const std::string& consent_heading() const { return consent_heading_; }  // "ZGODA KLIENTA"
  const std::string& done_caption() const { return done_caption_; }        // "GOTOWE"
  static const char* sign_caption(checklist_sign s) {
    return s == checklist_sign::plus ? "+" : "-";
  }
  const std::vector<checklist_group>& groups() const { return groups_; }
  const std::vector<checklist_row>& rows() const { return rows_; }
  // Whether that button is shown selected (green) or not (grey).
  bool selected(int item, checklist_column column, checklist_sign sign) const;

  bool maximize() const { return maximize_; }
  bool closed() const { return closed_; }

 private:
  runtime& rt_;
  std::string caption_, state_heading_, consent_heading_, done_caption_;
  std::vector<checklist_group> groups_;
  std::vector<checklist_row> rows_;
  bool maximize_ = false;
  bool closed_ = false;
};

}  // namespace hlv
