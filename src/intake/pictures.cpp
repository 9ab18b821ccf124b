#include "intake/pictures.h"

#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>

#include "family/core/codepage.h"
#include "family/core/helpers.h"
#include "family/files/files.h"
#include "family/net/http_client.h"

namespace hlv {

namespace {

constexpr std::size_t name_width = 100;
constexpr const char* picture_list_path = "/sounds/wks_p.xml";
// Deeper than any list needs: elements and entities nested further make a damaged list.
constexpr int max_depth = 256;

// What a reader that drops white space between elements counts as a node.
bool counts(const xmlNode* n) {
  if (n->type == XML_ELEMENT_NODE) return true;
  if (n->type != XML_TEXT_NODE && n->type != XML_CDATA_SECTION_NODE) return false;
  if (n->type == XML_CDATA_SECTION_NODE) return true;
  for (const xmlChar* p = n->content; p && *p; ++p)
    if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') return true;
  return false;
}

// A Windows-1250 document is read with the program's own code page table, which takes every
// byte, where the system's converter refuses the five bytes the code page leaves unused.
int cp1250_input(unsigned char* out, int* outlen, const unsigned char* in, int* inlen) {
  // No byte takes more than three bytes of UTF-8.
  const int take = std::min(*inlen, *outlen / 3);
  std::string utf8 = to_utf8({reinterpret_cast<const char*>(in), static_cast<std::size_t>(take)});
  std::memcpy(out, utf8.data(), utf8.size());
  *inlen = take;
  *outlen = static_cast<int>(utf8.size());
  return *outlen;
}

void use_own_cp1250() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    // Registered handlers come before the system's converter; the names are its spellings.
    for (const char* name : {"WINDOWS-1250", "CP1250"})
      xmlNewCharEncodingHandler(name, cp1250_input, nullptr);
  });
}

// The text of a node as an XML reader gives it: without the white space around it.
std::string_view xml_trim(std::string_view s) {
  constexpr std::string_view white = " \t\r\n";
  auto first = s.find_first_not_of(white);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(white) - first + 1);
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

// The text of a node as a reader returns it, with entity references replaced. It is built
// here rather than by xmlNodeGetContent so that entities inside entities, or one entity named
// many times, cannot grow the texts past `budget`, which every text of the document shares;
// false when they would. External entities are never loaded and give no text.
bool gather_text(const xmlNode* n, std::string& out, std::size_t& budget, int depth) {
  if (depth > max_depth) return false;
  switch (n->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE: {
      std::string_view piece = n->content ? reinterpret_cast<const char*>(n->content) : "";
      if (piece.size() > budget) return false;
      budget -= piece.size();
      out += piece;
      return true;
    }
    case XML_ENTITY_REF_NODE: {
      const xmlEntity* ent = xmlGetDocEntity(n->doc, n->name);
      if (!ent || ent->etype != XML_INTERNAL_GENERAL_ENTITY) return true;
      for (const xmlNode* c = ent->children; c; c = c->next)
        if (!gather_text(c, out, budget, depth + 1)) return false;
      return true;
    }
    case XML_ELEMENT_NODE:
      for (const xmlNode* c = n->children; c; c = c->next)
        if (!gather_text(c, out, budget, depth + 1)) return false;
      return true;
    default:
      return true;
  }
}

// The node's text in Windows-1250 into `out`, and in `representable` whether Windows-1250
// holds all its characters (those it has not are shown as "?"). False when the document's
// texts grow past the budget.
bool node_text(const xmlNode* n, std::string& out, bool& representable, std::size_t& budget) {
  std::string utf8;
  if (!gather_text(n, utf8, budget, 0)) return false;
  representable = from_utf8(utf8, out);
  return true;
}

void tell(runtime& rt, std::string text, const char* title, int timeout_ms, hlv::icon i) {
  rt.ui().show_message({std::move(text), title, buttons::ok, i, timeout_ms});
}

}  // namespace

bool program_file_name(std::string_view name) {
  auto dot = name.rfind('.');
  std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  return equal_ignoring_case(extension, "MEM") || equal_ignoring_case(extension, "key") ||
         equal_ignoring_case(name, "LANG.GER");
}

bool parse_picture_list(std::string_view document, std::vector<picture_entry>& out,
                        std::size_t limit) {
  out.clear();
  if (document.size() > limit || document.size() > INT_MAX) return false;
  std::size_t budget = limit;
  use_own_cp1250();
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
      xmlReadMemory(document.data(), static_cast<int>(document.size()), "wks_p.xml", nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
      xmlFreeDoc);
  if (!doc) return false;
  const xmlNode* root = xmlDocGetRootElement(doc.get());
  if (!root) return false;
  for (const xmlNode* entry = root->children; entry; entry = entry->next) {
    if (!counts(entry)) continue;
    picture_entry e;
    bool first = true, name_ok = true, content_ok = true;
    for (const xmlNode* part = entry->children; part; part = part->next) {
      if (!counts(part)) continue;
      std::string text;
      bool ok = true;
      if (!node_text(part, text, ok, budget)) {
        out.clear();
        return false;
      }
      if (first) {
        e.name = std::string(xml_trim(text).substr(0, name_width));
        name_ok = ok;
      } else {
        // A later content replaces the earlier one, and with it whatever was wrong with it.
        e.content = std::move(text);
        content_ok = ok;
      }
      first = false;
    }
    e.representable = name_ok && content_ok;
    out.push_back(std::move(e));
  }
  return true;
}

void check_pictures(runtime& rt) {
  if (pictures_missing(rt) && ask_for_pictures(rt)) download_pictures(rt);
}

bool pictures_missing(const runtime& rt) {
  for (const char* name : {"pic_o.jpg", "pic_d.jpg", "pic_c.jpg"})
    if (!find_existing(rt.resolve(name))) return true;
  return false;
}

bool ask_for_pictures(runtime& rt) {
  std::string host(trim(rt.vars().text("inst_host")));
  answer a = rt.ui().show_message(
      {"Brak plików graficznych, czy mam je pobrać ze strony " + host + "?",
       "Przydałyby się pewne dodatkowe składniki programu...", buttons::yes_no, icon::question, 0});
  return a == answer::yes;
}

void download_pictures(runtime& rt) {
  std::string host(trim(rt.vars().text("inst_host")));
  rt.ui().show_notice({"Importuję dodatkowe elementy programu, czekaj..."});
  std::string document;
  std::vector<picture_entry> entries;
  if (!http_get(rt, host, picture_list_path, document) ||
      !parse_picture_list(document, entries, http_body_limit(rt))) {
    rt.ui().clear_notice();
    tell_failure(
        rt.ui(),
        "Niestety, są jakieś problemy z dostępem do " + host + ". Spróbuj następnym razem...",
        icon::exclamation, 3000);
    return;
  }

  bool all_written = true;
  std::string written;
  for (const auto& e : entries) {
    std::string_view name = trim(e.name);
    if (name.empty() || !plain_file_name(name) || program_file_name(name)) continue;
    std::string error;
    if (!e.representable) {
      error = "zawiera znaki, których nie ma w stronie kodowej Windows-1250";
    } else {
      std::filesystem::path target = rt.resolve(name);
      // A picture of the same name in another letter case is the same file on Windows.
      if (auto found = find_existing(target)) target = *found;
      auto stored = write_file_atomic(target, e.content);
      if (stored) {
        written += (written.empty() ? "\n" : ", ") + std::string(name);
        continue;
      }
      error = stored.error().message;
    }
    all_written = false;
    tell_failure(rt.ui(), "Nie mogę zapisać pliku " + std::string(name) + ":\n" + error);
  }
  rt.ui().clear_notice();
  // Success is told only when it is true, naming the files that came; each file that failed
  // had its own message.
  if (all_written)
    tell(rt, "Pliki graficzne zostały pobrane..." + written, "Gotowe...", 3000, icon::information);
}

}  // namespace hlv
