/*
 * Copies the caption and text of the topic whose key matches into the window's own strings.
 */
#include "dialogs/help/rkm_help.h"

namespace hlv {

rkm_help::rkm_help(std::string_view key) {
  for (const help_topic& t : help_topics()) {
    if (key == t.key) {
      label_ = t.caption;
      text_ = t.text;
      return;
    }
  }
  // Only an unknown key gets here, and label_ then stays empty.
  text_ = "Brak informacji na podany temat...";
}

std::string rkm_help::caption() {
  return "Informacje pomocnicze";
}

std::string rkm_help::close_caption() {
  return "Koniec";
}

}  // namespace hlv
