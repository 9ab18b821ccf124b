/*
 * Opens tables into work areas through the runtime's registry, locks and extends the current
 * table, deletes files by mask and rebuilds a damaged table. The routines share state through
 * global variables: the openers read glob_open to choose the area, and opening and locking
 * attempts keep glob_err false while they run. An opening counts as done when the registry returns
 * a table and its alias is in use. The repair works beside the registry: it closes all tables,
 * then handles the table's files directly under their lock.
 */
#include "family/tables/table_access.h"

#include <sqlite3.h>

#include <algorithm>

#include "family/core/file_names.h"
#include "family/core/helpers.h"
#include "family/core/number_text.h"
#include "family/files/files.h"
#include "family/tables/detail/disk_looks.h"
#include "family/tables/detail/table_lock.h"
#include "family/tables/detail/table_salvage.h"
#include "family/tables/table_errors.h"
#include "family/tables/table_registry.h"
#include "family/text/letter_case.h"

namespace hlv {

namespace fs = std::filesystem;

namespace {

// Sets glob_err false for an opening or locking attempt and back to true after it.
struct quiet_attempt {
  // The destructor sets true, not the value found here, so attempts must not be nested: the end of
  // the inner one would end the quiet for the outer one too.
  explicit quiet_attempt(runtime& r) : rt(r) { rt.vars().set("glob_err", false); }
  ~quiet_attempt() { rt.vars().set("glob_err", true); }
  runtime& rt;
};

bool select_mode(const runtime& rt) {
  return rt.vars().text("glob_open") == "SELECT";
}

// Index names that name an order of the table (or the table itself, whose own index holds
// its first order); the first one found sets the order.
void set_index_order(runtime& rt, table& t, const std::vector<std::string>& names,
                     std::size_t most) {
  bool first = true;
  for (std::size_t i = 0; i < names.size() && i < most; ++i) {
    std::string n(trim(names[i]));
    if (n.empty()) continue;
    fs::path p = rt.resolve(n);
    std::string stem = fs_name(p.stem());
    // Adding 1 turns the structure's index, which counts from 0, into the number set_order takes,
    // and its answer for an unknown name into 0.
    int order = t.structure().order_index(stem) + 1;
    if (order == 0 && upper_1250(stem) == upper_1250(fs_name(t.file().stem())) &&
        !t.structure().orders.empty())
      order = 1;
    if (order == 0) {
      table_registry::busy hold(rt.tables());
      rt.tables().raise({table_err::file_missing, "Plik '" + n + "' nie istnieje."}, "OPEN_DBF",
                        "SET INDEX TO " + n);
      // A missing name is reported but neither ends the loop nor counts as the first: of {"brak",
      // "nazwa"} with just the second one known, the second sets the order.
      continue;
    }
    if (first) t.set_order(order);
    first = false;
  }
}

}  // namespace

void create_table_access_globals(runtime& rt) {
  auto& v = rt.vars();
  v.create("glob_open", std::string("SELECT"));
  v.create("glob_err", true);
  v.create("glob_elp", 0.0);
  v.create("err_info", std::string());
  v.create("glob_file", std::string());
  v.create("glob_er_ops", std::string());
  v.create("was_err", false);
  v.create("rep_this", false);
  v.create("glob_out", true);
}

// The cut to 12 characters comes before the search for a separator, so a long name loses its
// start: "dane/klienci" gives "klienci", but "dane/zamowienia2024" is first cut to "mowienia2024",
// which has no separator left.
std::string alias_from_path(std::string_view path) {
  std::string_view p = trim(path);
  if (p.size() > 12) p = p.substr(p.size() - 12);
  auto cut = p.find_last_of("\\/:");
  if (cut != std::string_view::npos) p = p.substr(cut + 1);
  return std::string(p);
}

bool OPEN_DBF(runtime& rt, std::string_view path, std::string_view mode, std::string_view alias,
              const std::vector<std::string>& indexes) {
  auto& reg = rt.tables();
  if (mode.empty()) mode = "S";
  std::string a(trim(alias));
  if (a.empty()) a = alias_from_path(path);
  if (reg.used(a)) reg.close(a);
  bool select = select_mode(rt);
  if (select) reg.close(reg.current_area());
  table* t = nullptr;
  {
    // The block ends the quiet before the index names are looked at, so a wrong index name is
    // raised with glob_err true again.
    quiet_attempt quiet(rt);
    open_request req;
    req.mode = mode == "S" ? open_mode::shared : open_mode::exclusive;
    req.alias = a;
    req.area = select ? -1 : 0;
    t = reg.open(path, req);
  }
  if (!t || !reg.used(a)) return false;
  bool any = std::any_of(indexes.begin(), indexes.end(),
                         [](const std::string& n) { return !trim(n).empty(); });
  if (any) {
    reg.select(t->area());
    set_index_order(rt, *t, indexes, 9);
  }
  return true;
}

bool OPEN_DBC(runtime& rt, std::string_view database, std::string_view path, std::string_view mode,
              std::string_view alias, std::string_view area, std::string_view again,
              const std::vector<std::string>& indexes) {
  auto& reg = rt.tables();
  std::string db(trim(database));
  if (!db.empty()) {
    if (!reg.database_exists(db)) return false;
    if (!reg.database_open(db)) reg.open_database(db);
    if (!reg.database_open(db)) return false;
  }
  if (mode.empty()) mode = "S";
  std::vector<std::string> index_names = indexes;
  bool second_copy = trim(again) == "AGAIN";
  std::string where(trim(area));
  if (where == "AGAIN") {
    // The caller's arguments moved up by one: what stands in the "again" place is an index.
    second_copy = true;
    where = "0";
    // With area "AGAIN", again "KLI" and indexes {"NAZ"} the names become {"KLI", "NAZ"}, the
    // order in which the caller wrote them.
    if (!trim(again).empty() && trim(again) != "AGAIN")
      index_names.insert(index_names.begin(), std::string(again));
  }
  rt.vars().set("err_info", std::string(alias));
  std::string a(trim(alias));
  if (a.empty()) a = alias_from_path(path);
  int target = 0;
  if (where.empty() || where == "000" || where == "0") {
    target = 0;
  } else if (double n = val(where); n != 0) {
    // A number outside the areas names none (the registry would take -1 for the current one).
    if (n < 1 || n > table_registry::max_area) {
      table_registry::busy hold(reg);
      reg.raise({table_err::invalid_name, "Błędny numer obszaru roboczego: " + where + "."},
                "OPEN_DBC", "USE " + std::string(path) + " IN " + where);
      return false;
    }
    target = static_cast<int>(n);
  } else {
    target = reg.area_of(where);
    if (target == 0) {
      table_registry::busy hold(reg);
      reg.raise({table_err::alias_missing, "Alias '" + where + "' nie istnieje."}, "OPEN_DBC",
                "USE " + std::string(path) + " IN " + where);
      return false;
    }
  }
  bool select = select_mode(rt);
  table* t = nullptr;
  // Runs until the table is open, three times at most; a table that does not exist ends the call
  // at once.
  for (int attempt = 0; attempt < 3 && !t; ++attempt) {
    if (select) reg.close(reg.current_area());
    if (!reg.table_exists(path, db)) {
      rt.ui().show_message(
          {"Brak pliku: " + std::string(path), "Błąd wywołania...", buttons::ok, icon::none, 100});
      return false;
    }
    quiet_attempt quiet(rt);
    open_request req;
    req.alias = a;
    req.again = second_copy;
    req.database = db;
    req.mode = (second_copy || mode == "S") ? open_mode::shared : open_mode::exclusive;
    if (select) {
      // The area worked out above is not used in this mode, though a wrong number or alias there
      // has already ended the call.
      req.area = -1;
    } else {
      reg.close(a);
      req.area = target;
    }
    t = reg.open(path, req);
    // A pointer whose alias is not in use counts as a failed attempt and is dropped, so that the
    // loop tries again.
    if (t && reg.used(a))
      reg.select(a);
    else
      t = nullptr;
  }
  if (!t) return false;
  bool any = std::any_of(index_names.begin(), index_names.end(),
                         [](const std::string& n) { return !trim(n).empty(); });
  // The names themselves are not looked up here: one non-blank name is enough to set order 1, and
  // a table without orders is left as it is.
  if (any && !t->structure().orders.empty()) {
    reg.select(t->area());
    t->set_order(1);
  }
  rt.vars().set("glob_elp", 0.0);
  return true;
}

namespace {
bool current_lock(runtime& rt, bool whole, const char* routine) {
  auto& reg = rt.tables();
  // Made before the current table is looked up, so the error for an empty area is raised with
  // glob_err false as well.
  quiet_attempt quiet(rt);
  table* t = reg.current();
  if (!t) {
    table_registry::busy hold(reg);
    reg.raise({table_err::no_table, "W bieżącym obszarze roboczym nie ma otwartej tabeli."},
              routine, whole ? "FLOCK()" : "RLOCK()");
    return false;
  }
  return whole ? t->lock_table() : t->lock_record();
}
}  // namespace

bool REC_LOCK(runtime& rt, std::string_view) {
  return current_lock(rt, false, "REC_LOCK");
}
bool FILE_LOCK(runtime& rt, std::string_view) {
  return current_lock(rt, true, "FILE_LOCK");
}

void app_bl(runtime& rt, std::string_view) {
  auto& reg = rt.tables();
  if (table* t = reg.current()) {
    t->append_blank();
    return;
  }
  table_registry::busy hold(reg);
  reg.raise({table_err::no_table, "W bieżącym obszarze roboczym nie ma otwartej tabeli."}, "app_bl",
            "APPEND BLANK");
}

bool jest_plik(runtime& rt, std::string_view path) {
  if (!rt.tables().table_exists(path)) {
    rt.ui().show_message({"Brak tabeli: " + std::string(path), "Tabela zostanie pominięta...",
                          buttons::ok, icon::none, 4000});
    return false;
  }
  rt.tables().select(1);
  return true;
}

bool mask_matches(std::string_view mask, std::string_view name) {
  return wildcard_match(trim(mask), name);
}

void del_files(runtime& rt, std::string_view folder, std::string_view mask) {
  fs::path dir = rt.resolve(fun_pth(folder));
  std::error_code ec;
  // Paths are collected first and removed after the walk, because whether a directory_iterator
  // notices files removed during it is unspecified.
  std::vector<fs::path> doomed;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (it->is_regular_file(kind) && mask_matches(mask, fs_name(it->path().filename())))
      doomed.push_back(it->path());
  }
  for (const auto& p : doomed) fs::remove(p, ec);
}

// Takes off four characters (the extension with its dot) and adds the last four digits of the
// seconds since midnight: "dane/klienci.dbf" at 12:34:56 is second 45296 and gives
// "dane/klienci_5296". The folder stays in the name, so the copy lands beside the table. A name
// shorter than four characters leaves an empty stem.
std::string napraw_backup_name(std::string_view table_file, const datetime& now) {
  std::string stem(table_file);
  stem.resize(stem.size() >= 4 ? stem.size() - 4 : 0);
  std::string seconds = strzero(now.seconds_of_day(), 10);
  return stem + "_" + seconds.substr(seconds.size() - 4);
}

// No file is touched until the user has said yes and the named table is found. The table file is
// rewritten after its readable records stand in the backup, so a rebuild that fails still leaves
// them there.
void napraw(runtime& rt, std::string_view message) {
  auto& ui = rt.ui();
  std::string question =
      "Prawdopodobnie poważne uszkodzenie jednej z tabel bazy danych - czy mam spróbować "
      "dokonać naprawy? Bez tego i tak nie da się pracować...\r\r" +
      std::string(message) +
      "\r\rJeśli nie masz w tej chwili wyłączności na dostęp do tej tabeli to odpowiedz "
      "'NIE' i spróbuj ponownie, po uzyskaniu go...";
  if (ui.show_message({question,
                       "Wymagany wyłączny dostęp do bazy danych i zapas miejsca na dysku w celu "
                       "zrobienia kopii zapasowej uszkodzonej tabeli...",
                       buttons::yes_no, icon::question, 0}) != answer::yes)
    return;
  auto nothing_doing = [&](const std::string& text) { tell_failure(ui, text, icon::none); };
  std::string named;
  auto q1 = message.find('\'');
  auto q2 = q1 == std::string_view::npos ? q1 : message.find('\'', q1 + 1);
  if (q2 != std::string_view::npos) named = std::string(message.substr(q1 + 1, q2 - q1 - 1));
  // Orders and memo texts live in the table file itself, so an index or memo file named in
  // the message stands for the table file of the same name.
  std::string table_name = named;
  std::string tail =
      upper_1250(table_name.size() >= 3 ? table_name.substr(table_name.size() - 3) : "");
  if (tail == "CDX" || tail == "FPT") table_name.replace(table_name.size() - 3, 3, "dbf");
  auto found = table_name.empty() ? std::nullopt : find_existing(rt.resolve(table_name));
  if (!found || !is_file(*found)) {
    nothing_doing("Brak wskazanej tabeli... Skontaktuj się z autorem programu...");
    return;
  }
  fs::path file = *found;
  ui.show_notice({"C Z E K A J . . . trwa synchronizacja danych", 0, false});
  std::string backup = napraw_backup_name(table_name, rt.clock().now());
  fs::path backup_file = rt.resolve(backup + ".dbf");
  std::string glob_open = rt.vars().text("glob_open");
  // From here on glob_open is changed, so each way out has to put the old value back: the failures
  // do it through finish, success does it at the end.
  rt.vars().set("glob_open", std::string("SELECT"));
  // This program's own tables would stand in the way of the exclusive lock. They are not opened
  // again afterwards.
  rt.tables().close_all();
  auto finish = [&](const std::string& failure) {
    ui.clear_notice();
    if (!failure.empty()) nothing_doing(failure);
    rt.vars().set("glob_open", glob_open);
  };

  // Exclusive use, as every other program respects it, for the whole repair.
  fs::path lck = file;
  lck.replace_extension(".lck");
  lock_file locks;
  int e = 0;
  if (!locks.open(lck, e) || !locks.hold_exclusive()) {
    finish("Inny użytkownik korzysta z tabeli: " + fs_name(file) +
           " - naprawa nie została wykonana...");
    return;
  }
  // An interrupted write leaves a journal that SQLite plays back when the file is next read.
  {
    sqlite3* db = nullptr;
    // Opening alone does not read the file, hence the query. Playing the journal back needs write
    // access, and without the create flag a missing file is not made. Errors are not looked at:
    // the salvage that follows decides what can be read.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
      sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
  }
  salvaged_table saved;
  // The note kept in the lock file is handed over too; a repair writes the fields and orders
  // there. Without a structure no table can be built, so the routine stops before writing.
  if (!salvage_table(file, locks.read_note(), saved) || !saved.structure_found) {
    finish("Nie udało się odczytać struktury tabeli: " + fs_name(file) +
           " - naprawa nie jest możliwa...");
    return;
  }
  if (auto r = table_file::write_new(backup_file, saved.structure, saved.database, saved.records);
      !r) {
    finish("Nie mogę zapisać kopii zapasowej w pliku: " + backup +
           " - tabela pozostała bez zmian... (" + r.error().message + ")");
    return;
  }
  if (auto r = table_file::write_new(file, saved.structure, saved.database, saved.records); !r) {
    finish("Nie udało się odbudować tabeli: " + fs_name(file) +
           ", kopia dostępna jest w pliku: " + backup + " (" + r.error().message + ")");
    return;
  }
  // Written last, once the rebuilt file has the structure it describes: a heading line, the
  // fields, then the orders.
  locks.write_note(std::string("hlv-table 1\n") + format_fields(saved.structure.fields) + "\n" +
                   format_orders(saved.structure.orders));
  ui.clear_notice();
  ui.show_message(
      {"Plik: " + table_name + " został naprawiony, kopia dostępna jest w pliku: " + backup,
       "Gotowe...", buttons::ok, icon::none, 10000});
  rt.vars().set("glob_open", glob_open);
}

}  // namespace hlv
