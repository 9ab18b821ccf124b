/*
 * Recovers records from a damaged table by going through the file page by page instead of
 * following the tree that leads to them. The pager cuts the file into pages, cell_payload joins a
 * cell with its overflow pages, and parse_record splits the payload into raw columns. Rows are
 * first sorted by shape into settings and candidate records, since the structure may turn up on a
 * later page than the records. Only once the structure is known, from the file or else from the
 * note, are candidates converted to typed fields.
 */
#include "family/tables/detail/table_salvage.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <variant>

#include "family/files/files.h"
#include "family/tables/table_codec.h"

namespace hlv {

namespace {

using bytes = std::string_view;

// Big-endian, as the file format stores its integers; `n` may be at most 4, or the high bytes are
// shifted out. The caller checks that the bytes exist.
std::uint32_t be(bytes b, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = 0; i < n; ++i)
    v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

// A varint of the file format at `at`; false when it runs past `end`.
bool varint(bytes b, std::size_t& at, std::size_t end, std::uint64_t& out) {
  out = 0;
  for (int i = 0; i < 9; ++i) {
    if (at >= end) return false;
    auto c = static_cast<unsigned char>(b[at++]);
    // The ninth byte gives all 8 bits, the earlier ones 7 each with the high bit meaning that more
    // follow. So 0x81 0x00 reads as (1 << 7) | 0 = 128.
    if (i == 8) {
      out = (out << 8) | c;
      return true;
    }
    out = (out << 7) | (c & 0x7F);
    if (!(c & 0x80)) return true;
  }
  return true;
}

struct raw_null {};
struct raw_text {
  std::string s;
};
// Its own type although it also holds a string, so that text_of refuses a blob where text is
// expected.
struct raw_blob {
  std::string s;
};
using raw = std::variant<raw_null, std::int64_t, double, raw_text, raw_blob>;

// Keeps only a view of the file, so the content must outlive the pager and every page taken from
// it.
class pager {
 public:
  explicit pager(bytes file) : f_(file) {
    bool header = f_.size() >= 100 && std::memcmp(f_.data(), "SQLite format 3", 16) == 0;
    if (header) {
      std::uint32_t ps = be(f_, 16, 2);
      // 65536 does not fit the two-byte field, so the format stores it as 1.
      if (ps == 1) ps = 65536;
      if (ps >= 512 && ps <= 65536 && (ps & (ps - 1)) == 0) {
        size_ = ps;
        reserved_ = static_cast<unsigned char>(f_[20]);
        // More than 480 usable bytes must remain, which also keeps the subtractions in
        // cell_payload from going below zero.
        header_ok_ = size_ > reserved_ + 480u;
      }
    }
    if (!header_ok_) {
      // The layer always writes 4096-byte pages without reserved bytes.
      size_ = 4096;
      reserved_ = 0;
    }
    usable_ = size_ - reserved_;
    // Rounded down: an incomplete page at the end of a cut-off file is not counted, so page()
    // gives a full page for each number from 1 to pages_.
    pages_ = static_cast<std::uint32_t>(f_.size() / size_);
    if (header_ok_) read_freelist();
  }

  std::uint32_t pages() const { return pages_; }
  bool is_free(std::uint32_t p) const { return free_.count(p) > 0; }
  bytes page(std::uint32_t p) const { return f_.substr((p - 1) * std::size_t{size_}, size_); }
  std::uint32_t usable() const { return usable_; }

 private:
  // Free pages hold nothing (they are written over with zeros when freed), so skipping them
  // only saves time; a list that does not add up is not trusted with live pages.
  void read_freelist() {
    std::uint32_t trunk = be(f_, 32, 4), count = be(f_, 36, 4);
    std::set<std::uint32_t> seen;
    bool sound = true;
    while (sound && trunk != 0) {
      // A trunk seen twice means the list runs in a circle; without this check the loop would not
      // end.
      sound = trunk <= pages_ && seen.insert(trunk).second;
      if (!sound) break;
      bytes t = page(trunk);
      free_.insert(trunk);
      std::uint32_t n = be(t, 4, 4);
      // The leaf count comes from the file, so it is checked against the page before any entry is
      // read.
      sound = 8 + 4 * std::size_t{n} <= usable_;
      for (std::uint32_t i = 0; sound && i < n; ++i) {
        std::uint32_t leaf = be(t, 8 + 4 * std::size_t{i}, 4);
        sound = leaf >= 2 && leaf <= pages_;
        free_.insert(leaf);
      }
      trunk = be(t, 0, 4);
    }
    // A leaf listed twice counts once in the set, so the total also differs from the header's
    // count then. Dropping the whole list costs only time, while a wrong entry would hide a page
    // of records.
    if (!sound || free_.size() != count) free_.clear();
  }

  bytes f_;
  std::uint32_t size_ = 4096, reserved_ = 0, usable_ = 4096, pages_ = 0;
  bool header_ok_ = false;
  std::set<std::uint32_t> free_;
};

// The payload of one table leaf cell, following its overflow pages; nothing when a page of
// it is missing or the chain goes wrong.
std::optional<std::string> cell_payload(const pager& pg, bytes page, std::size_t at,
                                        std::uint64_t& rowid) {
  std::size_t u = pg.usable();
  std::uint64_t p = 0;
  if (!varint(page, at, u, p) || !varint(page, at, u, rowid)) return std::nullopt;
  if (p > 1'000'000'000) return std::nullopt;
  // With 4096 usable bytes, x is 4061, the largest payload kept whole in the cell, and m is 489,
  // the least kept there when it overflows.
  std::size_t x = u - 35, m = ((u - 12) * 32 / 255) - 23;
  std::size_t local = p;
  bool overflow = p > x;
  if (overflow) {
    // For p = 5000, k = 489 + 4511 % 4092 = 908, so 908 bytes stay and the other 4092 fill one
    // overflow page exactly. For p = 4100, k = 4100 exceeds x, so only 489 stay.
    std::size_t k = m + ((p - m) % (u - 4));
    local = k <= x ? k : m;
  }
  if (at + local + (overflow ? 4 : 0) > u) return std::nullopt;
  std::string out(page.substr(at, local));
  if (!overflow) return out;
  std::uint32_t next = be(page, at + local, 4);
  std::set<std::uint32_t> seen;
  while (out.size() < p) {
    // Page numbers start at 1, and a page met twice means the chain loops; either way the whole
    // cell is given up rather than returned in part.
    if (next < 1 || next > pg.pages() || !seen.insert(next).second) return std::nullopt;
    bytes o = pg.page(next);
    std::size_t take = std::min<std::size_t>(u - 4, p - out.size());
    out.append(o.substr(4, take));
    next = be(o, 0, 4);
  }
  return out;
}

bool parse_record(const std::string& payload, std::vector<raw>& out) {
  out.clear();
  bytes b(payload);
  std::size_t at = 0;
  std::uint64_t hs = 0;
  // The header size counts its own varint, so it cannot be less than the bytes already read.
  if (!varint(b, at, b.size(), hs) || hs > b.size() || hs < at) return false;
  std::vector<std::uint64_t> types;
  while (at < hs) {
    std::uint64_t t = 0;
    if (!varint(b, at, hs, t)) return false;
    types.push_back(t);
  }
  std::size_t body = hs;
  for (auto t : types) {
    static const int sizes[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
    if (t == 10 || t == 11) return false;
    // From 12 on, the type carries the length: 22 is a blob and 23 a text, both of (t - 12) / 2 =
    // 5 bytes.
    std::size_t n =
        t < 10 ? static_cast<std::size_t>(sizes[t]) : static_cast<std::size_t>((t - 12) / 2);
    if (body + n > b.size()) return false;
    if (t == 0) {
      out.emplace_back(raw_null{});
    } else if (t <= 6) {
      std::uint64_t v = 0;
      for (std::size_t i = 0; i < n; ++i) v = (v << 8) | static_cast<unsigned char>(b[body + i]);
      // A single byte 0xFF gives 255 with its top bit set, and filling the bits above makes it -1.
      // Eight-byte values skip this, as they are already complete and a shift by 64 is undefined.
      if (n < 8 && (v >> (n * 8 - 1)) & 1) v |= ~std::uint64_t{0} << (n * 8);  // sign
      out.emplace_back(static_cast<std::int64_t>(v));
    } else if (t == 7) {
      std::uint64_t v = 0;
      for (std::size_t i = 0; i < 8; ++i) v = (v << 8) | static_cast<unsigned char>(b[body + i]);
      double d;
      std::memcpy(&d, &v, sizeof d);
      out.emplace_back(d);
    } else if (t == 8 || t == 9) {
      // Types 8 and 9 are the constants 0 and 1 and take no bytes in the body.
      out.emplace_back(static_cast<std::int64_t>(t - 8));
    } else if (t % 2 == 0) {
      out.emplace_back(raw_blob{std::string(b.substr(body, n))});
    } else {
      out.emplace_back(raw_text{std::string(b.substr(body, n))});
    }
    body += n;
  }
  // Leftover bytes mean that the header does not describe this payload, so the cell is refused.
  return body == b.size();
}

bool text_of(const raw& r, std::string& out) {
  if (auto t = std::get_if<raw_text>(&r)) {
    out = store_to_cp1250(t->s);
    return true;
  }
  // Null counts as empty text, so an empty text, memo or date field does not cost the record; a
  // null number or logical value does, in typed.
  if (std::holds_alternative<raw_null>(r)) {
    out.clear();
    return true;
  }
  return false;
}

// A stored value back in its field's type, or nothing when the cell cannot be this table's.
std::optional<scalar> typed(const field_def& f, const raw& r) {
  std::string t;
  switch (f.type) {
    case field_type::text:
    case field_type::memo: {
      if (!text_of(r, t)) return std::nullopt;
      scalar v = t;
      fit_value(f, v);
      return v;
    }
    case field_type::number:
      if (auto i = std::get_if<std::int64_t>(&r)) return static_cast<double>(*i);
      if (auto d = std::get_if<double>(&r)) return *d;
      return std::nullopt;
    case field_type::logical:
      if (auto i = std::get_if<std::int64_t>(&r)) return *i != 0;
      return std::nullopt;
    case field_type::date:
    case field_type::datetime: {
      if (!text_of(r, t)) return std::nullopt;
      // "yyyy-mm-dd[ hh:mm:ss]" in the file; the family's text form reads the same once the
      // dashes are points.
      for (char& c : t)
        if (c == '-') c = '.';
      if (f.type == field_type::date) return scalar{ctod(t)};
      return scalar{ctot(t)};
    }
  }
  return std::nullopt;
}

bool structure_from(const std::map<std::string, std::string>& meta, table_structure& s,
                    std::string& database) {
  auto get = [&](const char* n) {
    auto it = meta.find(n);
    return it == meta.end() ? std::string() : it->second;
  };
  if (get("format") != "hlv-table 1") return false;
  auto st = stored_structure(get("fields"), get("orders"));
  if (!st) return false;
  s = std::move(*st);
  database = get("database");
  return true;
}

}  // namespace

bool salvage_table(const std::filesystem::path& file, const std::string& note,
                   salvaged_table& out) {
  out = {};
  auto content = read_file(file);
  if (!content) return false;
  pager pg(*content);
  std::map<std::string, std::string> meta;
  std::map<std::uint64_t, std::vector<raw>> candidates;  // by record number, first found
  std::vector<raw> cols;
  for (std::uint32_t p = 1; p <= pg.pages(); ++p) {
    if (pg.is_free(p)) continue;
    bytes page = pg.page(p);
    // Page 1 begins with the 100-byte file header, yet its cell offsets still count from the start
    // of the page.
    std::size_t h = p == 1 ? 100 : 0;
    if (static_cast<unsigned char>(page[h]) != 0x0D) continue;  // not a table leaf
    std::size_t cells = be(page, h + 3, 2);
    std::size_t first_cell = h + 8 + 2 * cells;
    if (first_cell > pg.usable()) continue;
    for (std::size_t i = 0; i < cells; ++i) {
      std::size_t at = be(page, h + 8 + 2 * i, 2);
      // A cell cannot lie inside the page header or the pointer array. A bad offset skips that
      // cell alone, and the rest of the page is still read.
      if (at < first_cell || at >= pg.usable()) continue;
      std::uint64_t rowid = 0;
      auto payload = cell_payload(pg, page, at, rowid);
      if (!payload || !parse_record(*payload, cols)) continue;
      if (cols.size() == 2 && std::holds_alternative<raw_text>(cols[0]) &&
          std::holds_alternative<raw_text>(cols[1])) {
        meta.emplace(std::get<raw_text>(cols[0]).s, store_to_cp1250(std::get<raw_text>(cols[1]).s));
      } else if (cols.size() >= 3 && std::holds_alternative<raw_null>(cols[0]) &&
                 std::holds_alternative<std::int64_t>(cols[1]) && rowid >= 1) {
        candidates.emplace(rowid, cols);
      }
    }
  }
  if (!structure_from(meta, out.structure, out.database)) {
    // The lock file's copy: a format line, the field list, then the orders.
    std::map<std::string, std::string> from_note;
    auto nl = note.find('\n');
    // The orders are everything after the second line break, further line breaks included.
    auto nl2 = nl == std::string::npos ? nl : note.find('\n', nl + 1);
    if (nl2 != std::string::npos) {
      from_note["format"] = note.substr(0, nl);
      from_note["fields"] = note.substr(nl + 1, nl2 - nl - 1);
      from_note["orders"] = note.substr(nl2 + 1);
      from_note["database"] = meta.count("database") ? meta["database"] : "";
    }
    // Still true, with structure_found false: the file could be read, but without field types its
    // records cannot be converted.
    if (!structure_from(from_note, out.structure, out.database)) return true;
  }
  out.structure_found = true;
  const auto& fields = out.structure.fields;
  std::size_t columns = 2 + fields.size() + out.structure.orders.size();
  for (const auto& [rowid, c] : candidates) {
    // The columns after the fields, at most one per order, are not needed to rebuild a record, so
    // a row may lack them.
    if (c.size() < 2 + fields.size() || c.size() > columns) continue;
    if (std::get<std::int64_t>(c[1]) != 0) continue;  // marked deleted
    record r;
    bool ok = true;
    for (std::size_t i = 0; i < fields.size() && ok; ++i) {
      auto v = typed(fields[i], c[i + 2]);
      if (v)
        r.push_back(std::move(*v));
      else
        ok = false;
    }
    // One field that does not convert drops the whole record. The map is sorted by record number,
    // and so are the results.
    if (ok) out.records.push_back(std::move(r));
  }
  return true;
}

}  // namespace hlv
