// get_users: the user register "Definiowanie listy użytkowników systemu ...", opened by
// SYS_KODY behind the installation's general password. It adds users, edits their data and
// rights, clears a forgotten password, blocks a user and prints the list (dr_kody).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dialogs/help/rkm_help.h"
#include "dialogs/signin/user_table.h"
#include "dialogs/users/dr_kody.h"
#include "family/core/runtime.h"

namespace hlv {

class get_users;

// Opens the register's window and prints its report; each call returns when it is done.
class users_screens : public help_screens {
 public:
  virtual void open_get_users(get_users& dialog) = 0;
  // The print dialog, then the report on the printer chosen (or into the file chosen).
  virtual void print_dr_kody(const dr_kody_report& report) = 0;
};

// One box of the register, as the view shows it.
struct user_box {
  std::string field;    // of the user table; "magazyn" also stands for katalog
  std::string caption;  // the label
  std::string hint;     // shown beside it, or empty
  std::size_t width = 0;
  enum kind { text, upper, digits, number, memo } type = text;
};

// One row of the list.
struct user_row {
  std::string login, first_name, last_name, rights, folder, lang;
  bool blocked = false;  // shown darker
  long recno = 0;
};

class get_users {
 public:
  enum class phase { prompt, open };
  enum class control { general, list, login, first_name };

  get_users(runtime& rt, std::string text);

  std::string caption() const { return caption_; }
  // The module code the report is printed for: the first three characters of the text.
  const std::string& report_module() const { return report_module_; }
  static std::string prompt_label();
  static std::string rights_legend_title();
  // The legend of the right letters, one line each.
  static std::vector<std::string> rights_legend();
  static std::string rights_example();
  // Boxes in the order the window shows them; whether this module edits each.
  const std::vector<user_box>& boxes() const { return boxes_; }
  bool module_edits(std::string_view field) const;
  std::vector<std::string> list_headings() const;

  // The steps of opening: refuses without the table file, opens the table, converts the
  // advisor numbers once in the workshop module, drops a record without identifier.
  void open();
  // Nonzero when the register is to close by itself after that many milliseconds.
  int close_delay_ms() const { return close_delay_ms_; }

  // The general password prompt: upper-cased as typed, 4 characters; leaving the box decides.
  const std::string& general() const { return general_; }
  void set_general(std::string_view typed);
  bool general_editable() const { return general_editable_; }
  void leave_general();
  phase state() const { return phase_; }

  // The list and the selected user.
  const std::vector<user_row>& rows() const { return rows_; }
  int current_row() const { return current_; }  // -1: none
  void select_row(int index);
  const std::string& name_label() const { return name_label_; }
  const std::string& login_label() const { return login_label_; }
  const std::string& password_label() const { return password_label_; }

  // The boxes' values as shown, and typing into them: a change of the identifier while the
  // boxes are editable shows that user's data, or the values of a user not yet there.
  const std::string& value(std::string_view field) const;
  void type(std::string_view field, std::string_view typed);
  bool boxes_editable() const { return editable_; }
  bool box_editable(std::string_view field) const;

  // The buttons and what enables them.
  void add_new();         // "Dopisz nowego"
  void edit();            // "Edytuj"
  void save();            // "Zapisz do bazy"
  void clear_password();  // "Usuń hasło"
  void block();           // "BLOKADA"
  void help();            // "?"
  void print();           // "Wydrukuj"
  void finish();          // "Zakończ", Escape
  bool can_add() const { return can_add_; }
  bool can_edit() const { return can_edit_; }
  bool can_save() const { return can_save_; }
  bool can_clear_password() const { return can_clear_; }
  bool can_block() const { return can_block_; }
  bool print_shown() const { return phase_ == phase::open; }

  control focus() const { return focus_; }
  bool closed() const { return closed_; }

  void set_screens(users_screens* s) { screens_ = s; }

 private:
  table* kody() const { return kody_table(rt_); }
  void set_value(std::string_view field, std::string_view typed);
  bool at_selected();
  void load_rows();
  void empty_boxes();
  // What a selected row and an identifier found while typing both show.
  void show_common(const table& t);
  void show_record(const table& t);
  void show_found(const table& t);
  void show_not_found();
  void set_browsing();
  void set_editing();
  void convert_advisors(table& t);
  void drop_blank_identifier(table& t);
  bool write_boxes(table& t);
  void message(std::string text, std::string title, int timeout_ms = 0);

  runtime& rt_;
  std::string caption_;
  std::string report_module_;
  module_role role_;
  std::vector<user_box> boxes_;
  users_screens* screens_ = nullptr;
  phase phase_ = phase::prompt;
  std::string general_;
  bool general_editable_ = true;
  int close_delay_ms_ = 0;
  std::vector<user_row> rows_;
  int current_ = -1;
  std::string name_label_, login_label_, password_label_;
  std::vector<std::pair<std::string, std::string>> values_;
  bool editable_ = false;
  bool can_add_ = false, can_edit_ = false, can_save_ = false, can_clear_ = false,
       can_block_ = false;
  control focus_ = control::general;
  bool closed_ = false;
};

// Opens the register (when the table file is there) with the caption's text naming the
// module; returns when it has closed.
void SYS_KODY(runtime& rt, users_screens& screens, std::string_view text = {});

// Whether `typed` is the installation's general password (stored hashed in HLV_INST.MEM as
// inst_haslo). False, with the user told why, when the installation has none in hash form.
bool general_password_matches(runtime& rt, std::string_view typed);

}  // namespace hlv
