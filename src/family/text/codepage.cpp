/*
 * Runs text through iconv in output pieces of up to 4096 bytes and settles what happens to input
 * iconv refuses. to_utf8 and from_utf8 put "?" in its place and go on, while convert_to_cp1250
 * passes 0 as the substitute, so the first refusal ends the conversion with false.
 */
#include "family/text/codepage.h"

#include <iconv.h>

#include <cerrno>

namespace hlv {

namespace {
// Converts with iconv; `substitute` replaces what the target cannot hold (or stops when 0).
bool iconv_convert(std::string_view in, const char* from, const char* to, char substitute,
                   std::string& out) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  out.clear();
  out.reserve(in.size() * 2);
  char* src = const_cast<char*>(in.data());
  std::size_t left = in.size();
  char buf[4096];
  bool ok = true;
  while (left > 0) {
    char* dst = buf;
    std::size_t room = sizeof buf;
    std::size_t r = iconv(cd, &src, &left, &dst, &room);
    out.append(buf, static_cast<std::size_t>(dst - buf));
    if (r == static_cast<std::size_t>(-1)) {
      // The buffer is full, not the input bad: iconv has already moved src and left, so the next
      // round goes on from there.
      if (errno == E2BIG) continue;
      if (!substitute) {
        // out keeps what was converted before the refused place.
        ok = false;
        break;
      }
      // EILSEQ or EINVAL: skip one input character (a whole UTF-8 sequence when it is one).
      out += substitute;
      std::size_t skip = 1;
      auto lead = static_cast<unsigned char>(*src);
      if (std::string_view(from) == "UTF-8") {
        if (lead >= 0xF0)
          skip = 4;
        else if (lead >= 0xE0)
          skip = 3;
        else if (lead >= 0xC0)
          skip = 2;
      }
      // A sequence cut off by the end of the text would otherwise take left below zero and wrap it
      // round.
      if (skip > left) skip = left;
      src += skip;
      left -= skip;
    }
  }
  iconv_close(cd);
  return ok;
}
}  // namespace

std::string to_utf8(std::string_view cp1250) {
  std::string out;
  iconv_convert(cp1250, "CP1250", "UTF-8", '?', out);
  return out;
}

std::string from_utf8(std::string_view utf8) {
  std::string out;
  iconv_convert(utf8, "UTF-8", "CP1250", '?', out);
  return out;
}

bool convert_to_cp1250(std::string_view text, const char* from_encoding, std::string& out) {
  return iconv_convert(text, from_encoding, "CP1250", 0, out);
}

}  // namespace hlv
