/*
 * Runs the dialog in which an administrator keeps the module's user list. It opens the table,
 * waits for the general password and only then loads the rows; from there the user selects, adds,
 * edits, blocks or prints. Boxes hold their contents as text in values_, filled from a record by
 * the show_ methods and written back by write_boxes. The variable stat_kor tells save whether the
 * boxes are a new user (N) or a correction (K). Lookups and scans move the table, so actions on
 * the selected user first return to his record through at_selected.
 */
#include "dialogs/users/get_users.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "dialogs/signin/password.h"
#include "dialogs/signin/signed_user.h"
#include "family/core/helpers.h"
#include "family/core/number_text.h"
#include "family/program/installation.h"
#include "family/tables/table_access.h"
#include "family/tables/table_registry.h"
#include "family/text/letter_case.h"

namespace hlv {

namespace fs = std::filesystem;

namespace {

constexpr const char* no_folder = "c:\\";

// printf style rounding to a fixed number of decimals: 7.5 with one decimal gives "7.5", 12 with
// none gives "12".
std::string number_text(double v, int decimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

std::string field_text(const table& t, std::string_view f) {
  return std::string(rtrim(t.text(f)));
}

// The base folder box: "c:\" for a user without one.
std::string shown_folder(const table& t) {
  std::string folder = field_text(t, "folder");
  return folder.empty() ? std::string(no_folder) : folder;
}

// Used both for showing and for writing, so an unknown or empty language turns into PL in either
// direction.
std::string language(std::string_view typed) {
  std::string l = upper_1250(trim(typed));
  return l == "PL" || l == "DE" ? l : std::string("PL");
}

}  // namespace

// The first three characters of the text name the module in the printed report; when the text is
// empty, print falls back on the module code. The role is read once here and stays the same while
// the dialog lives.
get_users::get_users(runtime& rt, std::string text)
    : rt_(rt),
      caption_("Definiowanie listy użytkowników systemu " + text),
      report_module_(text.substr(0, 3)),
      role_(role_of(rt)) {
  using k = user_box;
  // Each entry gives the field, its label, a hint, the longest text in bytes and the kind of box.
  // A width of 0, as for info, means no limit. The magazyn box serves two table fields: magazyn,
  // or katalog in the modules that work with catalogues.
  boxes_ = {
      {"kod", "Identyfikator / login", "", 4, k::upper},
      {"imie", "Imię", "", 25, k::text},
      {"nazwisko", "Nazwisko", "", 25, k::text},
      {"acc_mod", "Status dostępu (uprawnienia)", rights_example(), 15, k::upper},
      {"kasa", "Numer kasy (jeśli korzysta)", "", 2, k::digits},
      {"nr_prac", "Nr.w kart.pracowników", "", 6, k::digits},
      {"nr_dor", "Nr doradcy (dotyczy WKS)", "", 6, k::digits},
      {"etat", "Etat (%)", "", 3, k::digits},
      {"serwis", "Dostępne serwisy (dot.WKS)", "", 8, k::digits},
      {"magazyn", "N-ry magazynów (np. 01,02,MP) - SKL, DLR",
       "lub katalogów usług (np. 000,002) - QRB", 200, k::upper},
      {"rabat_t", "Maksymalny rabat", "towary", 5, k::number},
      {"rabat_u", "Maksymalny rabat", "usługi", 5, k::number},
      {"folder", "Folder bazowy", "", 200, k::text},
      {"lang", "Wersja językowa", "(PL, DE)", 2, k::upper},
      {"lokal", "Lokalizacja (jeśli występuje)", "", 3, k::text},
      {"fak_dop", "Wyróżnik do faktur", "", 3, k::upper},
      {"info", "Informacje dodatkowe (fiszka pracownika)", "", 0, k::memo},
  };
  // Makes one value for each box, under the same name; set_value relies on this pairing.
  for (const auto& b : boxes_) values_.emplace_back(b.field, std::string());
}

std::string get_users::prompt_label() {
  return "Podaj hasło ogólne i wciśnij Enter";
}
std::string get_users::rights_legend_title() {
  return "Uprawnienia:";
}
std::vector<std::string> get_users::rights_legend() {
  return {"A-administrator",
          "D-dyspozytor (kierownik)",
          "S-sprzedaż (doradca)",
          "Z-zakupy (magazynier)",
          "K-kasa",
          "B-bank",
          "M-mistrz",
          "R-recepcja",
          "U-uczeń",
          "G-gwarancje",
          "KL-zarządz.klientami"};
}
std::string get_users::rights_example() {
  return "np. D,S,Z";
}

// The language column appears just in the modules that use the lang field.
std::vector<std::string> get_users::list_headings() const {
  std::vector<std::string> h = {"Login", "Imię", "Nazwisko", "Uprawnienia", "Folder bazowy"};
  if (uses_stock(role_)) h.push_back("Wer.");
  return h;
}

// Fields tied to a role are editable when that role uses them. The names not listed here are
// common to all modules and fall through to true.
bool get_users::module_edits(std::string_view f) const {
  if (f == "serwis" || f == "rabat_t" || f == "rabat_u" || f == "lang") return uses_stock(role_);
  if (f == "magazyn") return uses_warehouses(role_) || uses_catalogues(role_);
  if (f == "etat") return uses_post_share(role_);
  if (f == "lokal") return uses_location(role_);
  if (f == "nr_dor") return uses_advisor(role_);
  if (f == "fak_dop") return uses_distinguisher(role_);
  return true;
}

bool get_users::box_editable(std::string_view field) const {
  return editable_ && module_edits(field);
}

// Returns a reference, so an unknown name is answered with a static empty text that outlives the
// call.
const std::string& get_users::value(std::string_view field) const {
  static const std::string none;
  for (const auto& [f, v] : values_)
    if (f == field) return v;
  return none;
}

void get_users::message(std::string text, std::string title, int timeout_ms) {
  rt_.ui().show_message({std::move(text), std::move(title), buttons::ok, icon::none, timeout_ms});
}

// Prepares the table before anything is shown: old data is put right, the boxes are emptied and
// the buttons are set for browsing. The list stays empty until leave_general has accepted the
// general password.
void get_users::open() {
  std::string folder = rt_.current_folder().string();
  if (!rt_.tables().table_exists(kody_name)) {
    message("Skorzystaj z opcji 'weryfikacja struktur', baza danych nie została zbudowana...",
            "Folder roboczy: " + folder, 5000);
    // Marks the dialog as finished, which makes SYS_KODY skip the screen altogether.
    closed_ = true;
    return;
  }
  table* t = open_kody(rt_);
  if (!t) {
    message("Nie udało się otworzyć pliku haseł w lokalizacji: " + folder, "Nic z tego...", 4000);
    // Here the dialog is not marked closed, so the screen still opens. With no table,
    // leave_general closes it whatever is typed.
    close_delay_ms_ = 600;
    return;
  }
  // Covers the two repairs below, which may write to records that another workstation holds.
  lock_patience patience(rt_);
  if (role_ == module_role::workshop) convert_advisors(*t);
  drop_blank_identifier(*t);
  empty_boxes();
  set_browsing();
  rt_.vars().set("stat_kor", std::string("N"));
  // These three need a selected user, and select_row turns them on.
  can_edit_ = can_clear_ = can_block_ = false;
  password_label_.clear();
}

// Moves the staff numbers to the advisor field when the table holds staff numbers and not one
// advisor number. A record with nr_prac 12 and nr_dor 0 ends with nr_prac 0 and nr_dor 12.
// Afterwards advisor numbers exist, so the next opening leaves the table alone.
void get_users::convert_advisors(table& t) {
  bool staff = false, advisors = false;
  t.set_order("kod");
  t.scan([&] {
    staff = staff || t.number("nr_prac") != 0;
    advisors = advisors || t.number("nr_dor") != 0;
    return true;
  });
  if (!staff || advisors) return;
  t.scan([&] {
    // Both values go in one replace, and nr_prac is read for nr_dor before it is set to 0.
    t.replace({{"nr_dor", t.number("nr_prac")}, {"nr_prac", 0.0}});
    return true;
  });
}

// In identifier order a blank key sorts ahead of letters and digits, so looking at the first
// record is enough. One such record at most is deleted at each opening.
void get_users::drop_blank_identifier(table& t) {
  t.set_order("kod");
  if (t.go_top() && !t.eof() && trim(t.text("kod")).empty()) t.delete_record();
}

void get_users::set_general(std::string_view typed) {
  if (!general_editable_) return;
  // Keeps the first four characters at most; longer input is cut without a message.
  general_ = upper_1250(typed.substr(0, 4));
}

// There is one attempt: the box is locked first, then a match opens the list and anything else
// closes the dialog. The phase test makes a second call harmless once the list is open.
void get_users::leave_general() {
  if (phase_ != phase::prompt || closed_) return;
  general_editable_ = false;
  if (kody() && general_password_matches(rt_, general_)) {
    phase_ = phase::open;
    load_rows();
    focus_ = control::list;
  } else {
    closed_ = true;
  }
}

// Rebuilds the list from the table and keeps the selection by record number, because a row's place
// can change when users are added. When the record is gone, current_ stays -1. In all cases
// current_ is -1 or a valid index of rows_.
void get_users::load_rows() {
  table* t = kody();
  // Must be read before the rows are cleared, since the index points into them.
  long keep = current_ >= 0 ? rows_[static_cast<std::size_t>(current_)].recno : 0;
  rows_.clear();
  current_ = -1;
  if (!t) return;
  t->set_order("kod");
  t->scan([&] {
    user_row r;
    r.login = field_text(*t, "kod");
    r.first_name = field_text(*t, "imie");
    r.rights = field_text(*t, "acc_mod");
    // The mark of a blocked user is added to the displayed surname only; the surname in the table
    // is not touched.
    r.blocked = r.rights.find("BLOKADA") != std::string::npos;
    r.last_name = field_text(*t, "nazwisko") + (r.blocked ? "  -  blokada" : "");
    r.folder = field_text(*t, "folder");
    r.lang = field_text(*t, "lang");
    r.recno = t->recno();
    if (r.recno == keep) current_ = static_cast<int>(rows_.size());
    rows_.push_back(std::move(r));
    return true;
  });
}

// Brings the table back to the selected row's record and answers false when nothing is selected or
// the record cannot be reached. It goes by record number, so the current order does not matter.
bool get_users::at_selected() {
  table* t = kody();
  return t && current_ >= 0 && t->go_to(rows_[static_cast<std::size_t>(current_)].recno);
}

// Clears everything first and then sets the boxes whose idle state is not an empty text, so
// numbers show as 0 and not as blanks.
void get_users::empty_boxes() {
  for (auto& [f, v] : values_) v.clear();
  for (const char* f : {"nr_prac", "nr_dor", "kasa", "etat"}) set_value(f, "0");
  set_value("rabat_t", "0.0");
  set_value("rabat_u", "0.0");
  set_value("folder", no_folder);
  set_value("lang", "PL");
}

// Leaves can_edit_ as it is, because editing also depends on a selected user; the callers decide
// that.
void get_users::set_browsing() {
  editable_ = false;
  can_add_ = true;
  can_save_ = false;
}

// Adding and editing are switched off together, so that one change has to be saved or dropped
// before the next starts.
void get_users::set_editing() {
  editable_ = true;
  can_add_ = can_edit_ = false;
  can_save_ = true;
}

// Shows the chosen user and opens the actions that need one. Indexes outside the list are ignored.
// Selecting a row also ends an edit in progress: the boxes are filled again from the table and
// what was typed is lost.
void get_users::select_row(int index) {
  if (phase_ != phase::open || index < 0 || index >= static_cast<int>(rows_.size())) return;
  current_ = index;
  if (!at_selected()) return;
  table& t = *kody();
  name_label_ = std::string(trim(t.text("imie"))) + " " + std::string(trim(t.text("nazwisko")));
  datetime last = t.datetime("log_in");
  login_label_ = "ostatnie logowanie: " + (last.empty() ? std::string("brak danych") : ttoc(last));
  show_record(t);
  bool has_password = !trim(t.text("pasword")).empty();
  password_label_ = has_password ? "ma swoje hasło" : "nie ma hasła";
  // Clearing is offered just to users who have a password.
  can_clear_ = has_password;
  set_browsing();
  // Comes after set_browsing, which does not turn these on.
  can_edit_ = can_block_ = true;
}

void get_users::show_common(const table& t) {
  set_value("imie", field_text(t, "imie"));
  set_value("nazwisko", field_text(t, "nazwisko"));
  set_value("acc_mod", field_text(t, "acc_mod"));
  set_value("kasa", number_text(t.number("kasa"), 0));
  set_value("nr_prac", number_text(t.number("nr_prac"), 0));
  set_value("info", field_text(t, "info"));
  set_value("folder", shown_folder(t));
}

// Fills the boxes from a selected record, the identifier included. Boxes of fields that the role
// does not use keep their idle values from empty_boxes.
void get_users::show_record(const table& t) {
  set_value("kod", field_text(t, "kod"));
  show_common(t);
  if (uses_post_share(role_)) set_value("etat", number_text(t.number("etat"), 0));
  if (uses_stock(role_)) {
    set_value("serwis", field_text(t, "serwis"));
    set_value("magazyn", field_text(t, "magazyn"));
    set_value("rabat_t", number_text(t.number("rabat_t"), 1));
    set_value("rabat_u", number_text(t.number("rabat_u"), 1));
    set_value("lang", language(t.text("lang")));
  }
  // Stock and location belong to different roles, so the magazyn box is filled once at most by
  // these branches.
  if (uses_location(role_)) {
    set_value("lokal", field_text(t, "lokal"));
    set_value("magazyn", field_text(t, "magazyn"));
  }
  if (uses_catalogues(role_)) set_value("magazyn", field_text(t, "katalog"));
  if (uses_advisor(role_)) set_value("nr_dor", number_text(t.number("nr_dor"), 0));
  if (uses_distinguisher(role_)) set_value("fak_dop", field_text(t, "fak_dop"));
}

// Fills the boxes while an identifier is being typed. It leaves the kod box alone, because that
// box holds the very text the user is still typing.
void get_users::show_found(const table& t) {
  show_common(t);
  if (uses_stock(role_)) {
    set_value("magazyn", field_text(t, "magazyn"));
    set_value("serwis", field_text(t, "serwis"));
    set_value("rabat_t", number_text(t.number("rabat_t"), 1));
    set_value("rabat_u", number_text(t.number("rabat_u"), 1));
  }
  if (role_ == module_role::invoicing) set_value("magazyn", field_text(t, "katalog"));
  if (uses_advisor(role_)) set_value("nr_dor", number_text(t.number("nr_dor"), 0));
}

// The counterpart of show_found for an identifier nobody has: data shown for an earlier match is
// wiped, so that it is not saved under the new identifier. The cash desk starts at 1, as in
// add_new.
void get_users::show_not_found() {
  for (const char* f : {"imie", "nazwisko", "acc_mod", "magazyn", "serwis", "info"})
    set_value(f, "");
  set_value("kasa", "1");
  set_value("nr_prac", "0");
  set_value("nr_dor", "0");
  set_value("rabat_t", "0.0");
  set_value("rabat_u", "0.0");
  set_value("folder", no_folder);
}

// The single way into a box, for the program and for the user, so the limits hold for both. An
// unknown field is ignored. The text is cut to the width first and then upper-cased if the box
// asks for it: "123" in the kasa box becomes "12".
void get_users::set_value(std::string_view field, std::string_view typed) {
  auto it =
      std::find_if(values_.begin(), values_.end(), [&](const auto& p) { return p.first == field; });
  if (it == values_.end()) return;
  // Needs no test for the end, because each name in values_ was taken from boxes_.
  auto box = std::find_if(boxes_.begin(), boxes_.end(),
                          [&](const user_box& b) { return b.field == field; });
  std::string v(typed);
  if (box->width && v.size() > box->width) v.resize(box->width);
  if (box->type == user_box::upper) v = upper_1250(v);
  it->second = std::move(v);
}

// Takes typing only into boxes open for editing. Each change of the identifier also looks the user
// up, which moves the table; save and block therefore go back to the selected record themselves.
void get_users::type(std::string_view field, std::string_view typed) {
  if (phase_ != phase::open || !box_editable(field)) return;
  set_value(field, typed);
  if (field != "kod") return;
  table* t = kody();
  if (t && find_user(*t, value("kod")))
    show_found(*t);
  else
    show_not_found();
}

// Starts a new user: boxes emptied, a blank identifier, desk 1 and a full post of 100 percent.
// Nothing is written to the table before save.
void get_users::add_new() {
  if (phase_ != phase::open || !can_add_) return;
  rt_.vars().set("stat_kor", std::string("N"));
  empty_boxes();
  set_value("kod", "    ");
  set_value("kasa", "1");
  set_value("etat", "100");
  set_editing();
  focus_ = control::login;
}

// Keeps the boxes as select_row filled them and marks the work as a correction, so save writes to
// the selected record and adds none.
void get_users::edit() {
  if (phase_ != phase::open || !can_edit_) return;
  rt_.vars().set("stat_kor", std::string("K"));
  set_editing();
  focus_ = control::first_name;
}

// Writes the boxes to a new record or to the selected one, then reloads the list and selects the
// saved user again. The form goes back to browsing before the table is touched.
void get_users::save() {
  if (phase_ != phase::open || !can_save_) return;
  editable_ = false;
  can_add_ = can_edit_ = true;
  can_save_ = false;
  std::string login = upper_1250(trim(value("kod")));
  std::string place;
  const std::string letters = rt_.vars().text("letters");
  // Of the first three characters, those found in the variable letters are kept, in their order.
  // The test comes before the upper-casing, so letter case counts in it.
  for (char c : value("lokal").substr(0, std::min<std::size_t>(3, value("lokal").size())))
    if (letters.find(c) != std::string::npos) place += c;
  set_value("lokal", upper_1250(place));

  table* t = kody();
  if (!t) return;
  lock_patience patience(rt_);
  bool is_new = rt_.vars().text("stat_kor") == "N";
  if (is_new) {
    // A new user needs an identifier that is filled in and not taken; both cases end with the same
    // message.
    if (login.empty() || find_user(*t, login)) {
      message("Wciśnij ENTER...", "Podałeś istniejący identyfikator...");
      return;
    }
    // The append is made in the current work area, so the user table has to be selected first.
    rt_.tables().select(kody_alias);
    app_bl(rt_);
    // The identifier is written on its own before the other fields: without it the record would
    // belong to nobody.
    if (!t->replace("kod", login)) {
      tell_failure(rt_.ui(), "Nie udało się dopisać użytkownika " + login + ".");
      return;
    }
  } else if (!at_selected()) {
    return;
  }
  // Noted now, because load_rows runs through the whole table and leaves this record.
  long saved = t->recno();
  // A failure is told to the user and the list is reloaded all the same, so the screen shows what
  // the table really holds.
  if (!write_boxes(*t))
    tell_failure(rt_.ui(), "Nie udało się zapisać danych użytkownika " +
                               std::string(trim(t->text("kod"))) + ".");
  load_rows();
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].recno == saved) select_row(static_cast<int>(i));
  focus_ = control::list;
}

// Collects the common fields and those of the role, and writes them in one replace. The identifier
// is not among them: save writes it for a new user, and a correction leaves it unchanged. Number
// boxes are turned back from text by val.
bool get_users::write_boxes(table& t) {
  field_values v = {
      {"imie", value("imie")},
      {"nazwisko", value("nazwisko")},
      {"nr_prac", val(value("nr_prac"))},
      {"acc_mod", std::string(trim(value("acc_mod")))},
      {"kasa", val(value("kasa"))},
      {"info", value("info")},
      {"folder", base_folder(value("folder"))},
  };
  if (uses_post_share(role_)) v.push_back({"etat", val(value("etat"))});
  if (uses_stock(role_)) {
    v.push_back({"magazyn", value("magazyn")});
    v.push_back({"serwis", value("serwis")});
    v.push_back({"rabat_t", val(value("rabat_t"))});
    v.push_back({"rabat_u", val(value("rabat_u"))});
    v.push_back({"lang", language(value("lang"))});
  }
  if (uses_location(role_)) {
    v.push_back({"magazyn", value("magazyn")});
    v.push_back({"lokal", value("lokal")});
  }
  // The reverse of show_record: in the catalogue modules the magazyn box goes to the katalog
  // field.
  if (uses_catalogues(role_)) v.push_back({"katalog", value("magazyn")});
  if (uses_advisor(role_)) v.push_back({"nr_dor", val(value("nr_dor"))});
  if (uses_distinguisher(role_)) v.push_back({"fak_dop", value("fak_dop")});
  return t.replace(v);
}

// Empties the stored password, which password_form then reads as none. Label and button change
// only after the write has succeeded.
void get_users::clear_password() {
  if (phase_ != phase::open || !can_clear_ || !at_selected()) return;
  lock_patience patience(rt_);
  if (!kody()->replace("pasword", std::string())) return;
  password_label_ = "nie ma hasła";
  can_clear_ = false;
}

// Replaces the user's rights with the word that blocks him, so the earlier rights are not kept.
void get_users::block() {
  if (phase_ != phase::open || !can_block_) return;
  set_value("acc_mod", "BLOKADA");
  if (!at_selected()) return;
  table& t = *kody();
  // Blocks nobody when the kod box no longer names the selected user, for instance after another
  // identifier was typed.
  if (trim(t.text("kod")) != upper_1250(trim(value("kod")))) return;
  lock_patience patience(rt_);
  if (t.replace("acc_mod", std::string("BLOKADA"))) load_rows();
}

void get_users::help() {
  if (phase_ == phase::open && screens_) screens_->open_help("HASLA");
}

void get_users::print() {
  if (phase_ != phase::open || !screens_ || !kody()) return;
  std::string module = report_module_.empty() ? module_code(rt_) : report_module_;
  // The print dialog may leave another folder current (a file chosen elsewhere).
  std::error_code ec;
  fs::path before = fs::current_path(ec);
  dr_kody_report report = dr_kody(rt_, *kody(), module);
  screens_->print_dr_kody(report);
  // An empty path means the folder could not be read at the start, and then there is nothing to go
  // back to.
  if (!before.empty()) fs::current_path(before, ec);
  // The report has walked through the table; the list is read afresh and its selection kept.
  load_rows();
}

void get_users::finish() {
  closed_ = true;
}

// Accepts the general password only from a hash. An unset value, one in clear and a damaged one
// are each refused, with a message telling what the installer has to do, so a wrong setup is not
// mistaken for a wrong password.
bool general_password_matches(runtime& rt, std::string_view typed) {
  std::string stored = load_installation(rt).general_password;
  switch (password_form(stored)) {
    case stored_password::hashed:
      return decr_pas(typed, stored);
    case stored_password::none:
      tell_failure(rt.ui(),
                   "Hasło ogólne nie zostało ustalone dla tej instalacji: ustala je instalator "
                   "w pliku HLV_INST.MEM (inst_haslo).");
      return false;
    case stored_password::clear:
    case stored_password::damaged:
      break;
  }
  tell_failure(rt.ui(),
               "Hasło ogólne w pliku HLV_INST.MEM nie jest zapisane jako skrót: instalator "
               "zapisuje je poleceniem hlv_family_host --hash.");
  return false;
}

// The screens are handed over before open, and the window is shown unless open has already closed
// the dialog. The dialog lives on this stack frame, so open_get_users must not keep it after
// returning.
void SYS_KODY(runtime& rt, users_screens& screens, std::string_view text) {
  get_users dialog(rt, std::string(text));
  dialog.set_screens(&screens);
  dialog.open();
  if (!dialog.closed()) screens.open_get_users(dialog);
}

}  // namespace hlv
