#include "intake/c_zlec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <system_error>
#include <thread>
#include <tuple>

#include "family/core/codepage.h"
#include "family/files/files.h"
#include "family/text/letter_case.h"
#include "family/text/lines.h"

namespace hlv {

namespace {

constexpr std::size_t line_width = 208;
// CR, LF and CR LF all end a line of the list; a blank line between them is no order.
constexpr line_rule list_lines = line_rule::any_end;

// Columns `from` to `to` (1-based, inclusive) of a line, as much of them as the line has.
std::string_view columns(std::string_view line, std::size_t from, std::size_t to) {
  if (line.size() < from) return {};
  return line.substr(from - 1, to - from + 1);
}

// Blanks at the end removed; the wide text columns are mostly blanks, so they are skipped
// eight at a time.
std::string_view blank_trimmed(std::string_view s) {
  constexpr std::uint64_t blanks = 0x2020202020202020ull;
  std::size_t n = s.size();
  while (n >= 8) {
    std::uint64_t word;
    std::memcpy(&word, s.data() + n - 8, 8);
    if (word != blanks) break;
    n -= 8;
  }
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

// The leading whole number of a column as val_whole reads it (blanks, a sign, digits); a
// column of six is too narrow to overflow.
int number_in(std::string_view line, std::size_t from, std::size_t to) {
  std::string_view s = columns(line, from, to);
  std::size_t i = 0, n = s.size();
  while (i < n && s[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  int v = 0;
  for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i) v = v * 10 + (s[i] - '0');
  return negative ? -v : v;
}

// The order number's six-character right-aligned text, packed so that comparing the numbers
// compares the texts; nothing when the number does not fit six characters.
std::optional<std::uint64_t> order_key(std::int64_t n) {
  if (n > 999999 || n < -99999) return std::nullopt;
  unsigned char text[6] = {' ', ' ', ' ', ' ', ' ', ' '};
  std::uint64_t rest = static_cast<std::uint64_t>(n < 0 ? -n : n);
  int i = 5;
  do {
    text[i--] = static_cast<unsigned char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (n < 0) text[i] = '-';
  std::uint64_t key = 0;
  for (unsigned char c : text) key = key << 8 | c;
  return key;
}

// upper_1250 of every byte, looked up without a call.
const std::array<unsigned char, 256>& upper_table() {
  static const std::array<unsigned char, 256> table = [] {
    std::array<unsigned char, 256> t{};
    for (unsigned c = 0; c < 256; ++c) t[c] = upper_1250(static_cast<unsigned char>(c));
    return t;
  }();
  return table;
}

// The date column as ctod reads it; "yyyy.mm.dd" in digits, as the office writes it, is taken
// apart here.
hlv::date date_in(std::string_view s) {
  auto digit = [&](std::size_t i) { return static_cast<unsigned>(s[i] - '0'); };
  if (s.size() == 10 && s[4] == '.' && s[7] == '.') {
    bool digits = true;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) digits = digits && digit(i) <= 9;
    if (digits)
      return hlv::date(
          static_cast<int>(digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3)),
          digit(5) * 10 + digit(6), digit(8) * 10 + digit(9));
  }
  return ctod(s);
}

}  // namespace

// `text` in upper case, filled up to the key's width with `fill`, packed big-endian.
c_zlec::reg_entry c_zlec::reg_key(std::string_view text, char fill, std::uint32_t id) {
  unsigned char bytes[reg_width];
  std::memset(bytes, static_cast<unsigned char>(fill), reg_width);
  for (std::size_t i = 0; i < text.size() && i < reg_width; ++i)
    bytes[i] = upper_table()[static_cast<unsigned char>(text[i])];
  auto pack = [&](std::size_t from, std::size_t count) {
    std::uint64_t v = 0;
    for (std::size_t i = from; i < from + count; ++i) v = v << 8 | bytes[i];
    return v;
  };
  return {pack(0, 8), pack(8, 8), static_cast<std::uint32_t>(pack(16, 4)), id};
}

void c_zlec::piece::add_line(std::string_view line) {
  if (line.size() < 8 || line[7] < '1' || line[7] > '9') return;
  if (line.size() > line_width) line = line.substr(0, line_width);
  stored r;
  r.serwis = static_cast<std::int8_t>(line[7] - '0');
  r.zlecenie = number_in(line, 1, 6);
  r.pozycja = number_in(line, 21, 26);
  r.uzytkownik = number_in(line, 102, 107);
  const std::string_view texts[5] = {
      blank_trimmed(columns(line, 10, 19)), blank_trimmed(columns(line, 28, 47)),
      blank_trimmed(columns(line, 49, 98)), blank_trimmed(columns(line, 100, 100)),
      blank_trimmed(columns(line, 109, 208))};
  std::size_t total = 0;
  for (const auto& t : texts) total += t.size();
  if (blocks.empty() || block_used + total > block_size) {
    block_size = std::max(next_block, line_width);
    blocks.push_back(std::make_unique_for_overwrite<char[]>(block_size));
    block_used = 0;
    next_block = std::size_t{1} << 20;
  }
  r.text = std::uint64_t{blocks.size() - 1} << offset_bits | block_used;
  char* at = blocks.back().get() + block_used;
  for (std::size_t i = 0; i < 5; ++i) {
    std::memcpy(at, texts[i].data(), texts[i].size());
    at += texts[i].size();
    r.len[i] = static_cast<std::uint8_t>(texts[i].size());
  }
  block_used += total;
  r.data = date_in(texts[0]);
  auto id = static_cast<std::uint32_t>(rows.size());
  // Six columns hold no number that the six-character text cannot show.
  by_order.push_back({*order_key(r.zlecenie), id});
  by_reg.push_back(reg_key(texts[1], ' ', id));
  rows.push_back(r);
}

namespace {

// Sorted: a list made of a few sorted runs (the office mostly writes its list in order-number
// order) by merging its runs, any other by sorting.
template <class T>
void sort_keys(std::vector<T>& v) {
  constexpr std::size_t few = 32;
  std::vector<std::size_t> ends;  // where each sorted run ends
  for (std::size_t i = 1; i < v.size() && ends.size() <= few; ++i)
    if (v[i] < v[i - 1]) ends.push_back(i);
  if (ends.empty()) return;
  if (ends.size() > few) {
    std::sort(v.begin(), v.end());
    return;
  }
  ends.push_back(v.size());
  std::vector<std::size_t> starts{0};
  starts.insert(starts.end(), ends.begin(), ends.end() - 1);
  auto at = [&](std::size_t i) { return v.begin() + static_cast<std::ptrdiff_t>(i); };
  while (starts.size() > 1) {
    std::vector<std::size_t> merged_starts, merged_ends;
    for (std::size_t k = 0; k < starts.size(); k += 2) {
      if (k + 1 < starts.size()) {
        std::inplace_merge(at(starts[k]), at(ends[k]), at(ends[k + 1]));
        merged_ends.push_back(ends[k + 1]);
      } else {
        merged_ends.push_back(ends[k]);
      }
      merged_starts.push_back(starts[k]);
    }
    starts = std::move(merged_starts);
    ends = std::move(merged_ends);
  }
}

}  // namespace

void c_zlec::piece::sort() {
  sort_keys(by_order);
  sort_keys(by_reg);
}

namespace {

// Runs `work(0)` .. `work(n - 1)` side by side, the first in this thread; a piece of work
// that gets no thread of its own (the system has none to give) runs here as well. What a
// piece throws (no memory) is thrown here once all have ended, as if run one after another.
template <class F>
void side_by_side(std::size_t n, F&& work) {
  std::vector<std::exception_ptr> thrown(n);
  auto guarded = [&](std::size_t i) {
    try {
      work(i);
    } catch (...) {
      thrown[i] = std::current_exception();
    }
  };
  std::vector<std::thread> others;
  std::vector<std::size_t> here;
  others.reserve(n);
  for (std::size_t i = 1; i < n; ++i) {
    try {
      others.emplace_back(guarded, i);
    } catch (const std::system_error&) {
      here.push_back(i);
    }
  }
  if (n > 0) guarded(0);
  for (std::size_t i : here) guarded(i);
  for (auto& t : others) t.join();
  for (auto& e : thrown)
    if (e) std::rethrow_exception(e);
}

// The ids of sorted runs of entries, merged in one pass; each run is let go once merged. Runs
// that follow one another, as a list mostly in order gives, are only copied.
template <class T>
std::vector<std::uint32_t> merge_runs(std::vector<std::vector<T>>& runs) {
  std::erase_if(runs, [](const std::vector<T>& r) { return r.empty(); });
  std::size_t total = 0;
  bool in_turn = true;
  for (std::size_t k = 0; k < runs.size(); ++k) {
    total += runs[k].size();
    if (k > 0 && runs[k].front() < runs[k - 1].back()) in_turn = false;
  }
  std::vector<std::uint32_t> out;
  out.reserve(total);
  if (in_turn) {
    for (const auto& r : runs)
      for (const T& e : r) out.push_back(e.id);
  } else {
    std::vector<const T*> at, end;
    for (const auto& r : runs) {
      at.push_back(r.data());
      end.push_back(r.data() + r.size());
    }
    while (!at.empty()) {
      std::size_t best = 0;
      for (std::size_t k = 1; k < at.size(); ++k)
        if (*at[k] < *at[best]) best = k;
      out.push_back(at[best]->id);
      if (++at[best] == end[best]) {
        at.erase(at.begin() + static_cast<std::ptrdiff_t>(best));
        end.erase(end.begin() + static_cast<std::ptrdiff_t>(best));
      }
    }
  }
  for (auto& r : runs) std::vector<T>().swap(r);
  return out;
}

// How many pieces a file of `size` bytes is read in: one per processor, each of 1 MiB or more.
std::size_t pieces_for(std::uint64_t size) {
  std::size_t cpus = std::max(1u, std::thread::hardware_concurrency());
  return static_cast<std::size_t>(std::min<std::uint64_t>({cpus, 8, size / (1 << 20) + 1}));
}

}  // namespace

void c_zlec::read_text(std::string_view text) {
  std::vector<piece> one(1);
  for_each_line(text, list_lines, [&](std::string_view line) { one[0].add_line(line); });
  one[0].sort();
  take(one);
}

// The lines that begin at `from` or later, before `to`: the first is the one after the first
// line end at `from` - 1 or later (a line end that is the LF of a CR LF only adds a blank
// line, which is no order); the last may run on past `to`.
bool c_zlec::read_range(int fd, std::uint64_t from, std::uint64_t to, std::uint64_t size,
                        piece& out) {
  std::vector<char> buf(1 << 18);
  std::string pending;  // a line that runs over the end of a chunk
  bool in_line = false;
  bool skipping = from > 0;
  std::uint64_t pos = skipping ? from - 1 : from;
  // Lines are mostly full: room for that many rows saves copies as the rows grow.
  std::uint64_t bytes = std::min(to, size) - std::min(from, size);
  out.rows.reserve(static_cast<std::size_t>(bytes / line_width + 16));
  // The texts of the piece are never longer than its lines.
  out.next_block = static_cast<std::size_t>(bytes + line_width);
  out.by_order.reserve(out.rows.capacity());
  out.by_reg.reserve(out.rows.capacity());
  for (;;) {
    ssize_t n = ::pread(fd, buf.data(), buf.size(), static_cast<off_t>(pos));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    std::string_view chunk(buf.data(), static_cast<std::size_t>(n));
    std::uint64_t base = pos;
    pos += static_cast<std::uint64_t>(n);
    if (skipping) {
      std::size_t end = chunk.find_first_of("\r\n");
      if (end == std::string_view::npos) continue;
      skipping = false;
      chunk.remove_prefix(end + 1);
      base += end + 1;
    }
    line_splitter lines(chunk, list_lines);
    while (auto line = lines.next()) {
      if (!in_line && base + static_cast<std::uint64_t>(line->data() - chunk.data()) >= to)
        return true;
      // Only the first 208 columns are ever read, so an overlong line need not be kept.
      if (!lines.ended()) {
        pending.append(line->substr(0, line_width - std::min(pending.size(), line_width)));
        in_line = true;
        break;
      }
      if (!in_line) {
        out.add_line(*line);
      } else {
        pending.append(line->substr(0, line_width - std::min(pending.size(), line_width)));
        out.add_line(pending);
        pending.clear();
        in_line = false;
      }
    }
  }
  if (in_line) out.add_line(pending);
  return true;
}

bool c_zlec::read_file(const std::filesystem::path& path, std::size_t parts) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return false;
  }
  auto size = static_cast<std::uint64_t>(st.st_size);
  // A list saved as UTF-8 would shift every column after a Polish letter, and a byte-order
  // mark the first line's: such a file is read whole and converted instead.
  {
    std::vector<char> head(1 << 20);
    ssize_t got;
    do got = ::pread(fd, head.data(), head.size(), 0);
    while (got < 0 && errno == EINTR);
    if (got < 0) {
      ::close(fd);
      return false;
    }
    std::string_view start(head.data(), static_cast<std::size_t>(got));
    if (start.starts_with("\xEF\xBB\xBF") || looks_like_utf8(start, true)) {
      ::close(fd);
      auto bytes = hlv::read_file(path);
      if (!bytes) return false;
      read_text(text_file_as_cp1250(*bytes));
      return true;
    }
  }
  std::size_t n = std::max<std::size_t>(1, parts ? parts : pieces_for(size));
  std::vector<piece> pieces(n);
  std::vector<char> ok(n, 0);
  try {
    side_by_side(n, [&](std::size_t i) {
      // The last piece reads on to the end, should the file have grown meanwhile.
      std::uint64_t from = size * i / n;
      std::uint64_t to = i + 1 == n ? ~std::uint64_t{0} : size * (i + 1) / n;
      ok[i] = read_range(fd, from, to, size, pieces[i]);
      if (ok[i]) pieces[i].sort();
    });
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  if (std::find(ok.begin(), ok.end(), 0) != ok.end()) return false;
  take(pieces);
  return true;
}

void c_zlec::take(std::vector<piece>& pieces) {
  bool fresh = pieces_.empty();
  std::vector<std::vector<order_entry>> order_runs;
  std::vector<std::vector<reg_entry>> reg_runs;
  for (piece& p : pieces) {
    auto first_id = static_cast<std::uint32_t>(size_);
    for (auto& e : p.by_order) e.id += first_id;
    for (auto& e : p.by_reg) e.id += first_id;
    order_runs.push_back(std::move(p.by_order));
    reg_runs.push_back(std::move(p.by_reg));
    if (p.rows.empty()) continue;
    first_id_.push_back(size_);
    size_ += p.rows.size();
    pieces_.push_back(std::move(p));
  }
  if (!fresh) {
    build_orders();
    return;
  }
  // The pieces' orders are sorted runs, ids counted over the whole file: merged, they are
  // the orders of the file.
  side_by_side(2, [&](std::size_t i) {
    std::vector<std::uint32_t>& ids = i == 0 ? by_order_ : by_reg_;
    std::vector<std::uint32_t>& pos = i == 0 ? pos_order_ : pos_reg_;
    ids = i == 0 ? merge_runs(order_runs) : merge_runs(reg_runs);
    pos.resize(ids.size());
    for (std::uint32_t p = 0; p < ids.size(); ++p) pos[ids[p]] = p;
  });
}

const c_zlec::stored& c_zlec::at_id(std::size_t id) const {
  std::size_t k = 0;
  if (first_id_.size() > 1)
    k = static_cast<std::size_t>(std::upper_bound(first_id_.begin(), first_id_.end(), id) -
                                 first_id_.begin()) -
        1;
  return pieces_[k].rows[id - first_id_[k]];
}

c_zlec::order_entry c_zlec::order_key_of(std::uint32_t id) const {
  return {*order_key(at_id(id).zlecenie), id};
}

c_zlec::reg_entry c_zlec::reg_key_of(std::uint32_t id) const {
  return reg_key(row(id).nr_rej_pl, ' ', id);
}

void c_zlec::build_orders() {
  std::vector<order_entry> o(size_);
  std::vector<reg_entry> r(size_);
  for (std::uint32_t id = 0; id < size_; ++id) {
    o[id] = order_key_of(id);
    r[id] = reg_key_of(id);
  }
  sort_keys(o);
  sort_keys(r);
  by_order_.resize(size_);
  by_reg_.resize(size_);
  pos_order_.resize(size_);
  pos_reg_.resize(size_);
  for (std::uint32_t p = 0; p < size_; ++p) {
    by_order_[p] = o[p].id;
    by_reg_[p] = r[p].id;
    pos_order_[o[p].id] = p;
    pos_reg_[r[p].id] = p;
  }
}

order_row c_zlec::row(std::size_t id) const {
  std::size_t k = 0;
  if (first_id_.size() > 1)
    k = static_cast<std::size_t>(std::upper_bound(first_id_.begin(), first_id_.end(), id) -
                                 first_id_.begin()) -
        1;
  const piece& p = pieces_[k];
  const stored& r = p.rows[id - first_id_[k]];
  std::size_t total = 0;
  for (auto n : r.len) total += n;
  std::string_view t(
      p.blocks[r.text >> offset_bits].get() + (r.text & ((std::uint64_t{1} << offset_bits) - 1)),
      total);
  std::string_view texts[5];
  for (std::size_t i = 0; i < 5; ++i) {
    texts[i] = t.substr(0, r.len[i]);
    t.remove_prefix(r.len[i]);
  }
  return {r.zlecenie, r.serwis, texts[0],     r.pozycja, texts[1],
          texts[2],   texts[3], r.uzytkownik, texts[4],  r.data};
}

std::size_t c_zlec::at(list_order o, std::size_t position) const {
  return o == list_order::by_order ? by_order_[position] : by_reg_[position];
}

std::size_t c_zlec::position(list_order o, std::size_t id) const {
  return o == list_order::by_order ? pos_order_[id] : pos_reg_[id];
}

std::optional<std::size_t> c_zlec::find_registration(std::string_view upper_prefix) const {
  if (upper_prefix.size() > reg_width) return std::nullopt;
  // The keys that begin with the prefix lie between the prefix filled up with the lowest
  // byte and the prefix filled up with the highest.
  reg_entry low = reg_key(upper_prefix, '\0', 0);
  reg_entry high = reg_key(upper_prefix, '\xff', 0);
  auto it =
      std::lower_bound(by_reg_.begin(), by_reg_.end(), low,
                       [&](std::uint32_t id, const reg_entry& k) { return reg_key_of(id) < k; });
  if (it == by_reg_.end()) return std::nullopt;
  reg_entry found = reg_key_of(*it);
  if (std::tie(found.a, found.b, found.c) > std::tie(high.a, high.b, high.c)) return std::nullopt;
  return *it;
}

std::optional<std::size_t> c_zlec::find_order(std::int64_t number) const {
  std::optional<std::uint64_t> key = order_key(number);
  if (!key) return std::nullopt;
  auto it =
      std::lower_bound(by_order_.begin(), by_order_.end(), *key,
                       [&](std::uint32_t id, std::uint64_t k) { return order_key_of(id).key < k; });
  if (it == by_order_.end() || order_key_of(*it).key != *key) return std::nullopt;
  return *it;
}

}  // namespace hlv
