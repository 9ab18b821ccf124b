/*
 * Turns a postings table into one tagged text and writes it to disk in a single step at the end.
 * The main loop walks the postings once, opens a document block whenever the document number
 * changes, and lets the helpers append the posting and VAT blocks to a shared text buffer. Because
 * the text stays in memory until the walk has ended, a failed read leaves no file behind. The walk
 * relies on the table's current order to keep a document's postings together.
 */
#include "family/accounts/accounting_export.h"

#include <string>

#include "family/core/file_names.h"
#include "family/core/helpers.h"
#include "family/core/number_text.h"
#include "family/files/files.h"
#include "family/tables/table_registry.h"
#include "family/text/dates.h"

namespace hlv {

namespace {

class package {
 public:
  void mark(int indent, std::string_view name, std::string_view end) {
    line(indent, std::string(name) + "-" + std::string(end));
  }
  void tag(int indent, std::string_view name, std::string_view value) {
    line(indent, std::string(name) + "=" + std::string(value));
  }
  const std::string& text() const { return text_; }

 private:
  void line(int indent, const std::string& body) {
    text_.append(static_cast<std::size_t>(indent), ' ');
    text_ += "<#" + body + "\r\n";
  }
  std::string text_;
};

std::string trimmed(const table& t, std::string_view field) {
  return std::string(trim(t.text(field)));
}
std::string amount(const table& t, std::string_view field) {
  return fixed_text(t.number(field), 2);
}
// A text rate is trimmed, cut to two characters and padded on the left: "23%" gives "23" and "8"
// gives " 8". The cut also keeps the padding length from going below zero.
std::string rate(const scalar& v) {
  if (const std::string* s = std::get_if<std::string>(&v)) {
    std::string r(trim(*s).substr(0, 2));
    return std::string(2 - r.size(), ' ') + r;
  }
  return str(as_number(v), 2);
}

// Document numbers are numbers in some programs' tables and texts in others'.
bool same_document(const scalar& a, const scalar& b) {
  if (std::holds_alternative<double>(a) && std::holds_alternative<double>(b)) return a == b;
  return trim(as_text(a)) == trim(as_text(b));
}

void write_posting(package& p, const table& t, bool omit) {
  p.mark(6, "DEKRET", "START");
  p.tag(9, "konto", t.text("konto"));
  p.tag(9, "strona", t.text("strona"));
  p.tag(9, "kwota", amount(t, "kwota"));
  // The quantity is tested as it would be printed: 0.004 rounds to 0.00 and is left out, 0.01
  // stays. The currency line comes and goes with it.
  if (!omit || round_half_away(t.number("ilosc"), 2) != 0) {
    p.tag(9, "ilosc", amount(t, "ilosc"));
    p.tag(9, "waluta", t.text("waluta"));
  }
  p.tag(9, "opis", trimmed(t, "opis"));
  for (const char* f : {"opis_2", "kat_1", "kat_2"}) {
    std::string v = trimmed(t, f);
    if (!omit || !v.empty()) p.tag(9, f, v);
  }
  // These three lines go out together: either the symbol or the number being filled is enough, and
  // a date alone is not.
  if (!omit || !trim(t.text("symbol_k")).empty() || !trim(t.text("dokument_k")).empty()) {
    p.tag(9, "symbol_k", t.text("symbol_k"));
    p.tag(9, "dokument_k", t.text("dokument_k"));
    p.tag(9, "z_dnia_k", dto_(t.date("z_dnia_k")));
  }
  // This block depends on the first two name fields whatever omit says; once opened, it writes its
  // empty lines too.
  if (!trim(t.text("nazwa")).empty() || !trim(t.text("nazwa_1")).empty()) {
    p.mark(9, "KONTRAHENT", "START");
    p.tag(12, "konto", t.text("konto"));
    for (const char* f : {"nazwa", "nazwa_1", "nazwa_2", "nazwa_3", "nazwa_4", "nip"})
      p.tag(12, f, trimmed(t, f));
    p.mark(9, "KONTRAHENT", "STOP");
  }
  p.mark(6, "DEKRET", "STOP");
}

void write_vat(package& p, table& vat, const scalar& document, const std::string& day) {
  // The filter holds its own copy of the number because it stays on the table after this function
  // returns.
  vat.set_filter([document](const table& v) { return same_document(v.get("nr_dok"), document); });
  vat.scan([&] {
    p.mark(6, "VAT", "START");
    p.tag(9, "data", day);
    p.tag(9, "stawka", rate(vat.get("stawka")));
    p.tag(9, "netto", amount(vat, "netto"));
    p.tag(9, "vat", amount(vat, "vat"));
    p.tag(9, "waluta", "PLN");
    p.tag(9, "netto_pln", amount(vat, "netto_pln"));
    p.tag(9, "vat_pln", amount(vat, "vat_pln"));
    p.mark(6, "VAT", "STOP");
    return true;
  });
}

}  // namespace

bool gen_cHDX(runtime& rt, std::string_view postings, std::string_view path, bool omit,
              std::string_view vat_table) {
  table_registry& reg = rt.tables();
  table* t = reg.find(postings);
  if (!t) return false;
  const int selected = reg.current_area();
  std::filesystem::path file = rt.resolve(path);
  const std::string stem = fs_name(file.stem());
  file.replace_extension(".cHDX");

  package p;
  p.mark(0, "PAKIET", "START");
  // A stem of ab120304 gives "ab", four blanks and "20120304". The min keeps substr from throwing
  // on a stem shorter than two characters.
  p.tag(0, "oznaczenie",
        stem.substr(0, 2) + "    20" + stem.substr(std::min<std::size_t>(2, stem.size()), 6));
  table* vat = vat_table.empty() ? nullptr : reg.find(vat_table);
  // A move that fails at the end of the table is a normal end, and one that fails elsewhere is a
  // read error. An empty table therefore still yields a package, with no documents in it.
  bool read = t->go_top() || t->eof();
  while (read && !t->eof()) {
    // Number and date are taken before the inner loop moves on, since the VAT records are written
    // when the table already stands on the next document.
    const scalar document = t->get("nr_dok");
    const std::string day = dto_(t->date("z_dnia"));
    p.mark(3, "DOKUMENT", "START");
    p.tag(6, "symbol", t->text("symbol"));
    p.tag(6, "dokument", t->text("dokument"));
    p.tag(6, "z_dnia", day);
    const std::string indicator = trimmed(*t, "wskaznik");
    if (omit && !indicator.empty()) p.tag(6, "wskaznik", indicator);
    if (!omit || !t->date("data_plat").empty()) {
      p.tag(6, "data_plat", dto_(t->date("data_plat")));
      p.tag(6, "forma_plat", t->text("forma_plat"));
    }
    // Only neighbouring records are grouped: a number that comes back after another document opens
    // a second block.
    do {
      write_posting(p, *t, omit);
      read = t->skip() || t->eof();
    } while (read && !t->eof() && same_document(t->get("nr_dok"), document));
    if (vat) write_vat(p, *vat, document, day);
    p.mark(3, "DOKUMENT", "STOP");
  }
  p.mark(0, "PAKIET", "STOP");
  reg.select(selected);
  // A table that could not be read to its end has been reported by the table layer; half a
  // package must not reach the bookkeeping.
  if (!read) return false;

  if (auto written = write_file_atomic(file, p.text()); !written) {
    tell_failure(rt.ui(), "Nie udało się zapisać pliku " + fs_name(file.filename()) + ": " +
                              written.error().message);
    return false;
  }
  return true;
}

}  // namespace hlv
