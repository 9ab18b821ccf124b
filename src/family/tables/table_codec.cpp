/*
 * Translates text between Windows-1250, in which the program works, and UTF-8, in which tables are
 * stored. Both directions use one pair of tables, built on first use by passing each of the 256
 * bytes through the code page's own conversion, so that the two directions agree. Reading is tuned
 * for text that is mostly ASCII: such text is copied whole, and decoding starts only at the first
 * other byte.
 */
#include "family/tables/table_codec.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "family/core/codepage.h"

namespace hlv {

namespace {

struct codec_tables {
  std::array<char32_t, 256> to_unicode{};
  std::array<std::uint8_t, 0x2200> from_unicode{};  // 0: not a Windows-1250 character
};

// Takes the bytes of one character and gives 0 for lengths other than one to three. Example: C4 85
// gives (4 << 6) | 5 = 0x105.
char32_t decode_one(std::string_view u) {
  auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(u[i])); };
  if (u.size() == 1) return b(0);
  if (u.size() == 2) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
  if (u.size() == 3) return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
  return 0;
}

codec_tables make_tables() {
  codec_tables t;
  for (int c = 0; c < 256; ++c) {
    std::string one(1, static_cast<char>(c));
    std::string u = to_utf8(one);
    // A "?" for a byte other than "?" itself means that the code page has no character there; the
    // byte then keeps its own number, as 0x81 becomes U+0081.
    char32_t cp = (u == "?" && c != '?') ? static_cast<char32_t>(c) : decode_one(u);
    t.to_unicode[static_cast<std::size_t>(c)] = cp;
    // Byte 0 also leaves a 0 here, the mark of "none"; ASCII bytes, zero included, are copied
    // without this table.
    if (cp < t.from_unicode.size()) t.from_unicode[cp] = static_cast<std::uint8_t>(c);
  }
  return t;
}

const codec_tables& tables() {
  static const codec_tables t = make_tables();
  return t;
}

void put_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::string cp1250_to_store(std::string_view cp1250) {
  const auto& t = tables();
  std::string out;
  out.reserve(cp1250.size() + cp1250.size() / 8);
  for (char ch : cp1250) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x80)
      out += ch;
    else
      put_utf8(out, t.to_unicode[c]);
  }
  return out;
}

std::string store_to_cp1250(std::string_view u) {
  std::string out;
  store_to_cp1250(u, out);
  return out;
}

void store_to_cp1250(std::string_view u, std::string& out) {
  const auto& t = tables();
  const auto* p = reinterpret_cast<const unsigned char*>(u.data());
  std::size_t n = u.size();
  // Mostly ASCII: the run up to the first other byte is copied as it stands, found eight
  // bytes at a time.
  std::size_t plain = 0;
  for (std::uint64_t w; plain + 8 <= n; plain += 8) {
    std::memcpy(&w, p + plain, 8);
    // The mask tests the top bit of all eight bytes at once, so the machine's byte order does not
    // matter.
    if (w & 0x8080808080808080u) break;
  }
  while (plain < n && p[plain] < 0x80) ++plain;
  if (plain == n) {
    out.assign(u);
    return;
  }
  // Never longer than the UTF-8 it comes from.
  out.resize(n);
  char* o = out.data();
  std::memcpy(o, p, plain);
  std::size_t w = plain;
  for (std::size_t i = plain; i < n;) {
    unsigned c = p[i];
    if (c < 0x80) {
      o[w++] = static_cast<char>(c);
      ++i;
      continue;
    }
    std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    char32_t cp = 0;
    // A four-byte character, or one cut off at the end of the text, leaves cp at 0 and becomes a
    // single "?".
    if (len <= 3 && i + len <= n) cp = decode_one(u.substr(i, len));
    std::uint8_t b = cp != 0 && cp < t.from_unicode.size() ? t.from_unicode[cp] : 0;
    o[w++] = b ? static_cast<char>(b) : '?';
    i += len;
  }
  out.resize(w);
}

}  // namespace hlv
