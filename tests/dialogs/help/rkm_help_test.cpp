/*
 * Checks the help texts by opening rkm_help with a key and reading back its topic label and text.
 * Known keys are compared with a table of captions and approximate lengths, so small edits to a
 * text pass while a lost or swapped text is likely to fail. Unknown keys must give an empty label
 * and a fixed sentence.
 */
#include "dialogs/help/rkm_help.h"

#include <gtest/gtest.h>

#include <set>

#include "family/text/letter_case.h"

namespace hlv {
namespace {

TEST(RkmHelp, EveryTopicHasItsCaptionAndATextOfAboutItsLength) {
  struct topic_case {
    const char* key;
    const char* caption;
    std::size_t length;
  };
  const topic_case cases[] = {
      {"GRAFIK", "Grafik planowanych zleceń", 4100},
      {"MONIT", "Monitor stanu zleceń", 1850},
      {"ABC", "Analizator stanów optymalnych", 2650},
      {"ABCXYZ", "Analizator stanów optymalnych", 3900},
      {"ROZLICZ", "Parowanie zapisów - rozliczenia", 2600},
      {"ZAMOW", "Zamówienia automatyczne", 1500},
      {"PRD", "Planowanie produkcji", 450},
      {"DLR1", "Definiowanie umowy i oświadczenia", 950},
      {"DLR2", "Procedury programu", 9700},
      {"HASLA", "Definiowanie indentyfikatorów i uprawnień", 1000},
      {"MNX", "Obsługa modułu kasowego", 1400},
      {"WKS1", "Obsługa bieżących zleceń", 1850},
      {"WKS2", "Obsługa dokumentów archiwalnych", 1100},
      {"REM", "Obsługa remanentu", 2400},
      {"CFC", "Struktura plików typu CFC", 12800},
      {"BLAT", "Moduł sprzedaży BLAT", 550},
      {"QRB1", "Stawki VAT", 420},
      {"TARYFA1", "Dane dla programu TARYFA, transfer faktur i zamówień", 1850},
  };
  // The number of topics must match too, so a new topic needs its own row above.
  ASSERT_EQ(help_topics().size(), std::size(cases));
  std::set<std::string> texts;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    rkm_help h(c.key);
    EXPECT_EQ(h.topic_label(), c.caption);
    // One byte a character: the texts are Windows-1250.
    EXPECT_GT(h.text().size(), c.length * 8 / 10);
    // The length may differ by less than a fifth either way: for PRD, with 450, the text must have
    // from 361 to 539 bytes.
    EXPECT_LT(h.text().size(), c.length * 12 / 10);
    // A heading line in capitals first.
    std::string heading = h.text().substr(0, h.text().find('\n'));
    // Text that upper_1250 leaves unchanged has no small letters. Without a line break the whole
    // text would count as the heading.
    EXPECT_EQ(heading, upper_1250(heading));
    texts.insert(h.text());
  }
  EXPECT_EQ(texts.size(), std::size(cases));  // ABC and ABCXYZ share only their caption
}

TEST(RkmHelp, KeysAreExactOrNotFound) {
  // Neither case nor blanks are forgiven: HASLA is a topic, but "hasla" and "HASLA " are not.
  for (const char* key : {"hasla", "", "HASLA ", "XYZ"}) {
    SCOPED_TRACE(key);
    rkm_help h(key);
    EXPECT_EQ(h.topic_label(), "");
    EXPECT_EQ(h.text(), "Brak informacji na podany temat...");
  }
  EXPECT_EQ(rkm_help::caption(), "Informacje pomocnicze");
}

}  // namespace
}  // namespace hlv
