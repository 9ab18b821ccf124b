/*
 * Builds the escape sequences for one printer type and stores them as variables for the report
 * routines. Names and texts are two separate lists joined by position, so each type's list must
 * hold its 16 texts in the order of control_text_names. set_control_texts takes the type and
 * symbol set from the variables and writes the resulting pairs back to the same store.
 */
#include "family/print/control_texts.h"

namespace hlv {

namespace {

// Kept apart from the text after it, since a hex escape takes in every hex digit that follows:
// "\x1bE" would be read as one character.
const std::string esc = "\x1b";

// A PCL pitch selection: scaling off (twice for the printers that scale: once as scl0, once
// written out), the symbol set, then s0p <pitch>h 12v 0b 3T.
std::string pcl_pitch(const std::string& scl0, std::string_view symbol_set,
                      std::string_view pitch) {
  // For type P scl0 is itself ESC &k5W, so the sequence goes out twice; for H scl0 is empty and it
  // goes out once.
  return scl0 + esc + "&k5W" + esc + "(" + std::string(symbol_set) + esc + "(s0p" +
         std::string(pitch) + "h12v0b3T";
}

}  // namespace

const std::vector<std::string>& control_text_names() {
  static const std::vector<std::string> names{"scl1", "scl0", "land1", "land0", "nlq1", "nlq0",
                                              "n1",   "n0",   "p5",    "p10",   "p12",  "p15",
                                              "p20",  "und1", "und0",  "wysuw"};
  return names;
}

std::vector<std::pair<std::string, std::string>> control_texts(std::string_view type,
                                                               std::string_view symbol_set) {
  std::vector<std::string> t;
  if (type == "P" || type == "H") {
    const bool scales = type == "P";
    const std::string scl0 = scales ? esc + "&k5W" : "";
    t = {scales ? esc + "&k6W" : "",
         scl0,
         scales ? esc + "&l1O" : "",
         scales ? esc + "&l0O" : "",
         esc + "(s2Q",
         esc + "(s0Q",
         esc + "(s3B",
         esc + "(s0B",
         pcl_pitch(scl0, symbol_set, "06"),
         pcl_pitch(scl0, symbol_set, "10"),
         pcl_pitch(scl0, symbol_set, "12"),
         pcl_pitch(scl0, symbol_set, "16.67"),
         pcl_pitch(scl0, symbol_set, "20"),
         esc + "&d1D",
         esc + "&d@",
         "\f"};
  } else if (type == "E") {
    // Ends condensed print, selects 10 characters per inch and turns double width off. The texts
    // for p12, p15 and p20 start with it, so an earlier pitch leaves nothing behind.
    const std::string p10 = "\x12" + esc + "P" + esc + "W0";
    t = {"",
         "",
         "",
         "",
         esc + "x1" + esc + "E",
         esc + "x0" + esc + "F",
         esc + "E" + esc + "G",
         esc + "F" + esc + "H",
         "\x12" + esc + "P" + esc + "W1",
         p10,
         p10 + esc + "M",
         p10 + "\x0f",
         p10 + esc + "M" + "\x0f",
         esc + "-1",
         esc + "-0",
         "\f"};
  } else if (type == "A") {
    // Empty texts are still returned under their names, so they overwrite those of a previous
    // type; the empty result below overwrites nothing.
    t.assign(control_text_names().size(), "");
  } else {
    return {};
  }
  std::vector<std::pair<std::string, std::string>> out;
  // The index is not checked against the names, so a text list longer than theirs would read past
  // the end.
  for (std::size_t i = 0; i < t.size(); ++i) out.emplace_back(control_text_names()[i], t[i]);
  return out;
}

void set_control_texts(variables& v) {
  for (auto& [name, text] : control_texts(v.text("pri_prt"), v.text("PRI_PAG")))
    v.set(name, std::move(text));
}

}  // namespace hlv
