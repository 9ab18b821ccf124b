// The vehicle pictures of the intake card: when one of them is missing from the working
// folder, the board offers to fetch them from the family's web server, as one XML document
// that carries the pictures' names and contents.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "family/core/runtime.h"
#include "family/files/files.h"  // plain_file_name, the rule for the names in the list

namespace hlv {

// The board's picture check, run at every activation. Tests for pic_o.jpg, pic_d.jpg and
// pic_c.jpg in the working folder (in any letter case); when one is missing, asks, and on
// Yes loads http://<inst_host>/sounds/wks_p.xml and writes every file the document names.
// Names are trimmed as an XML reader's text is; the program's own files are never written.
// Tells the user what happened, naming the files written; returns nothing, and the board goes
// on whatever happened.
void check_pictures(runtime& rt);
// Its three parts, for a board that downloads beside the screen: whether a picture is
// missing, the question (true on Yes), and the download with what it tells.
bool pictures_missing(const runtime& rt);
bool ask_for_pictures(runtime& rt);
void download_pictures(runtime& rt);

// One file of the picture list: its name and its content, both Windows-1250.
struct picture_entry {
  std::string name;  // at most 100 characters
  std::string content;
  // False when a text of the entry has characters Windows-1250 cannot hold.
  bool representable = true;
};

// The entries of a picture list document in document order: one per child node of the root;
// within it, the first child node's text, without white space around it, is the name and the
// last further one's text the content.
// White space between nodes, comments and processing instructions are no nodes here. The
// document's declared encoding is honoured. Entities declared in the document are replaced
// in the texts, external ones by nothing. False when the document is not well-formed, is
// longer than `limit` bytes, or its texts together would grow past `limit` bytes.
bool parse_picture_list(std::string_view document, std::vector<picture_entry>& out,
                        std::size_t limit);

// A name of the program's own settings and key files (*.MEM, LANG.GER, *.key, in any letter
// case), which a picture list must not replace.
bool program_file_name(std::string_view name);

}  // namespace hlv
