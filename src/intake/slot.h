// The advisor slot a screen of the intake was opened for, read from the advisor table's
// variables (dor_iN, dor_nN, dor_pN, dor_dN).
#pragma once

#include <string>

#include "common/runtime.h"
#include "startup/advisors.h"

namespace hlv {

// Slot n, 1 to 12; any other n reads as an empty slot.
advisor_slot intake_slot(const runtime& rt, int n);
// The first and the last name without surrounding blanks, separated by one blank.
std::string slot_person(const advisor_slot& s);

}  // namespace hlv
