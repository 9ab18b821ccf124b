// How the intake screens name the advisor of their slot.
#pragma once

#include <string>

#include "workshop/advisors.h"

namespace hlv {

// The first and the last name without surrounding blanks, separated by one blank.
std::string slot_person(const advisor_slot& s);

}  // namespace hlv
