/*
 * Holds the table that ties each topic key to a caption and a help text; the rkm_help constructor
 * walks it from the top.
 */
#include "dialogs/help/help_texts.h"
#include "dialogs/help/rkm_help.h"

namespace hlv {

const std::vector<help_topic>& help_topics() {
  using namespace help_text;
  // Built once, on the first call, and kept until the program ends, so the returned reference
  // stays valid. The entries hold pointers to literals, not copies. The first matching key wins,
  // and ABC and ABCXYZ share a caption, so only the key tells topics apart.
  static const std::vector<help_topic> topics = {
      {"GRAFIK", "Grafik planowanych zleceń", grafik},
      {"MONIT", "Monitor stanu zleceń", monit},
      {"ABC", "Analizator stanów optymalnych", abc},
      {"ABCXYZ", "Analizator stanów optymalnych", abcxyz},
      {"ROZLICZ", "Parowanie zapisów - rozliczenia", rozlicz},
      {"ZAMOW", "Zamówienia automatyczne", zamow},
      {"PRD", "Planowanie produkcji", prd},
      {"DLR1", "Definiowanie umowy i oświadczenia", dlr1},
      {"DLR2", "Procedury programu", dlr2},
      {"HASLA", "Definiowanie indentyfikatorów i uprawnień", hasla},
      {"MNX", "Obsługa modułu kasowego", mnx},
      {"WKS1", "Obsługa bieżących zleceń", wks1},
      {"WKS2", "Obsługa dokumentów archiwalnych", wks2},
      {"REM", "Obsługa remanentu", rem},
      {"CFC", "Struktura plików typu CFC", cfc},
      {"BLAT", "Moduł sprzedaży BLAT", blat},
      {"QRB1", "Stawki VAT", qrb1},
      {"TARYFA1", "Dane dla programu TARYFA, transfer faktur i zamówień", taryfa1},
  };
  return topics;
}

}  // namespace hlv
