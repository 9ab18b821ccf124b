/*
 * Recodes Polish letters between four parallel columns, where the same index always means the same
 * letter, so two columns define a conversion. cnv_pl picks both, turns them into a byte table and
 * runs a copy of the text through it.
 */
#include "family/text/code_sets.h"

namespace hlv {

const letter_column s_npl = {101, 69,  111, 79,  97, 65, 115, 83,  108,
                             76,  122, 90,  122, 90, 99, 67,  110, 78};
const letter_column s_win = {234, 202, 243, 211, 185, 165, 156, 140, 179,
                             163, 191, 175, 159, 143, 230, 198, 241, 209};
const letter_column s_lat = {169, 168, 162, 224, 165, 164, 152, 151, 136,
                             157, 190, 189, 171, 141, 134, 143, 228, 227};
const letter_column s_maz = {145, 144, 162, 163, 134, 143, 158, 152, 146,
                             156, 167, 161, 166, 160, 141, 149, 164, 165};

std::string cnv_pl(std::string_view text, std::string_view source, std::string_view target) {
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return {};
  const letter_column& from = source == "W" ? s_win : source == "M" ? s_maz : s_lat;
  const letter_column& to = target == "W"   ? s_win
                            : target == "L" ? s_lat
                            : target == "M" ? s_maz
                                            : s_npl;
  // One lookup table per call: each byte is converted exactly once.
  std::array<unsigned char, 256> map{};
  // Starting from identity lets bytes outside the source column pass through. From "W" to "L", 185
  // becomes 165 and stays so; replacing letter after letter in the text itself would then turn
  // that 165 into 164.
  for (unsigned i = 0; i < 256; ++i) map[i] = static_cast<unsigned char>(i);
  for (std::size_t row = 0; row < from.size(); ++row) map[from[row]] = to[row];
  std::string out(text);
  for (char& c : out) c = static_cast<char>(map[static_cast<unsigned char>(c)]);
  return out;
}

}  // namespace hlv
