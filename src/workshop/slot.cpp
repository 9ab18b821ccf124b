/*
 * Builds the advisor's display name; the blank stays even when both names are empty.
 */
#include "workshop/slot.h"

#include "family/core/helpers.h"

namespace hlv {

std::string slot_person(const advisor_slot& s) {
  return std::string(trim(s.first_name)) + " " + std::string(trim(s.last_name));
}

}  // namespace hlv
