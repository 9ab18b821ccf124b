/*
 * Overwrites the global `err_info` with an empty text on each call.
 */
#include "family/core/environment.h"

namespace hlv {

void all_sets(runtime& rt) {
  rt.vars().set("err_info", std::string());
}

}  // namespace hlv
