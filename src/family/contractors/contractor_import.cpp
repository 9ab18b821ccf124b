/*
 * Each waiting file passes through three steps: its bytes are loaded, its values are written to
 * `odb` under the customer's code, and the file is renamed so that the next run no longer matches
 * it. The two readers differ only in how they take the bytes apart; loading and storing are
 * shared. Their bool result is the one link to the renaming: true lets `imp_kov` rename the file,
 * false leaves it where it is after a message. Renaming must follow the write, or a failed write
 * would lose the file's data.
 */
#include "family/contractors/contractor_import.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "family/contractors/contractor_files.h"
#include "family/core/file_names.h"
#include "family/core/helpers.h"
#include "family/core/number_text.h"
#include "family/files/files.h"
#include "family/tables/table_lookup.h"

namespace hlv {

namespace fs = std::filesystem;

namespace {

// Ends the message of each path that returns false, so it must stay true: the file keeps its name
// in those cases.
constexpr const char* stays = ". Plik pozostaje w folderze importu.";

// One contractor's file is a few hundred bytes; anything near this is no contractor file, and
// is not read into memory whole.
constexpr std::uintmax_t largest_file = 1 << 20;

// Empty means the user has already been told, so callers just return false. A size that cannot be
// determined is not reported here: the read that follows fails or succeeds on its own. Exactly
// 1048576 bytes are still read.
std::optional<std::string> contents(runtime& rt, const fs::path& file) {
  std::error_code ec;
  if (const auto size = fs::file_size(file, ec); !ec && size > largest_file) {
    tell_failure(rt.ui(), "Plik kontrahenta " + fs_name(file.filename()) +
                              " nie został wczytany: plik jest za duży (ponad 1 MiB)" + stays);
    return std::nullopt;
  }
  auto bytes = read_file(file);
  if (!bytes) {
    tell_failure(rt.ui(), "Nie można odczytać pliku kontrahenta " + fs_name(file.filename()) +
                              ": " + bytes.error().message + stays);
    return std::nullopt;
  }
  return std::move(*bytes);
}

// Finds the customer by code or appends it, with all the values in the same write.
bool store_customer(runtime& rt, std::int64_t code, field_values values, const fs::path& file) {
  table_lookup odb(rt, "odb");
  if (!odb.get()) {
    tell_failure(rt.ui(), "Tabela odbiorców nie jest otwarta: plik " + fs_name(file.filename()) +
                              " nie został wczytany" + stays);
    return false;
  }
  // The sought text must be built as order 1 builds its key, six characters wide. The code itself
  // is added to the values only for a new record; a record that was found already carries it.
  const double kod = static_cast<double>(code);
  bool written;
  if (odb.find(1, str(kod, 6))) {
    written = odb.get()->replace(values);
  } else {
    values.insert(values.begin(), {"kod", kod});
    written = odb.get()->append(values);
  }
  if (!written)
    tell_failure(rt.ui(), "Nie można zapisać kontrahenta " + std::to_string(code) +
                              " w tabeli odbiorców: plik " + fs_name(file.filename()) +
                              " nie został wczytany" + stays);
  return written;
}

std::string with_blank(std::string_view a, std::string_view b) {
  return std::string(a) + " " + std::string(b);
}

// The separator is written even when a number is empty: "123" and "" give "123; ".
std::string phones(std::string_view a, std::string_view b) {
  return std::string(trim(a)) + "; " + std::string(trim(b));
}

void rename_read(runtime& rt, const fs::path& file) {
  // The file system's own name: its last character, the extension's, is ASCII.
  std::string name = file.filename().string();
  // "ABC.KOV" becomes "ABC.KO$", which neither import pattern matches.
  name.back() = '$';
  const fs::path done = file.parent_path() / name;
  std::error_code ec;
  // Clears the name of an earlier file read under the same name. Its error is not kept, as the
  // rename sets `ec` afresh. If the rename fails, the customer is already stored; the next import
  // finds the code and replaces the same record.
  fs::remove(done, ec);
  fs::rename(file, done, ec);
  if (ec)
    tell_failure(rt.ui(), "Nie można zmienić nazwy pliku " + fs_name(file.filename()) + ": " +
                              system_error_text(ec.value()));
}

}  // namespace

bool czyt_kov(runtime& rt, std::string_view file) {
  const fs::path path = rt.resolve(file);
  const auto bytes = contents(rt, path);
  if (!bytes) return false;
  auto parsed = read_kov(*bytes);
  if (!parsed) {
    tell_failure(rt.ui(), "Plik kontrahenta " + fs_name(path.filename()) +
                              " nie został wczytany: " + parsed.error().message + stays);
    return false;
  }
  const kov_record& r = *parsed;
  if (r.kod == 0) return true;
  // A name of 80 characters gives 50 to `nazwa_1` and 30 to `nazwa_2`. The size test is needed
  // because `substr(50)` throws on a shorter text.
  return store_customer(rt, r.kod,
                        {{"nazwa", r.nazwa},
                         {"nazwa_1", r.nazwa.substr(0, 50)},
                         {"nazwa_2", r.nazwa.size() > 50 ? r.nazwa.substr(50) : std::string()},
                         {"nazwa_3", with_blank(trim(r.kod_poczt), r.miasto)},
                         {"nazwa_4", r.adres},
                         {"nip", trim(r.nip).empty() ? r.nip_ue : r.nip},
                         {"regon", r.regon},
                         {"platnik", static_cast<double>(r.platnik)},
                         {"tel_2", phones(r.tel_1, r.tel_2)},
                         {"fax_2", phones(r.faks_1, r.faks_2)},
                         {"e_mail", r.e_mail},
                         {"termin", static_cast<double>(r.termin)}},
                        path);
}

bool czyt_kox(runtime& rt, std::string_view file) {
  const fs::path path = rt.resolve(file);
  const auto bytes = contents(rt, path);
  if (!bytes) return false;
  const kox_record r = read_kox(*bytes);
  if (r.kod == 0 || !kox_type_taken(r.typ)) return true;
  // Only these seven fields are handed to the write; payer, term, phones and e-mail are not part
  // of this format.
  return store_customer(rt, r.kod,
                        {{"nazwa", r.nazwa1},
                         {"nazwa_1", r.nazwa1},
                         {"nazwa_2", r.nazwa2},
                         {"nazwa_3", with_blank(r.kodp, r.miasto)},
                         {"nazwa_4", r.ulica},
                         {"nip", r.nip},
                         {"regon", r.regon}},
                        path);
}

void imp_kov(runtime& rt) {
  const std::string folder(trim(rt.vars().text("frst_pthi")));
  if (folder.empty()) return;
  // The paths are collected before any file is handled, since renaming while iterating would
  // change the folder under the iterator.
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(rt.resolve(folder), ec))
    if (e.is_regular_file(ec)) files.push_back(e.path());
  // A directory is listed in no fixed order. Sorting makes the outcome repeatable when two files
  // carry the same code, where the later one's values replace the earlier one's.
  std::sort(files.begin(), files.end());

  bool shown = false;
  auto import = [&](const fs::path& f, bool (*read)(runtime&, std::string_view)) {
    rt.ui().show_notice(
        {"C Z E K A J . . . trwa aktualizacja danych o kontrahentach - " + fs_name(f.filename())});
    shown = true;
    if (read(rt, fs_name(f))) rename_read(rt, f);
  };
  for (const auto& f : files)
    if (wildcard_match("*.KOV", fs_name(f.filename()))) import(f, czyt_kov);
  // Five characters of the family's names: a letter beyond ASCII is one character there.
  for (const auto& f : files)
    if (wildcard_match("?????.XML", fs_name(f.filename())) && fs_name(f.stem()).size() == 5)
      import(f, czyt_kox);
  if (shown) rt.ui().clear_notice();
}

}  // namespace hlv
