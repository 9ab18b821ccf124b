// A plain HTTP GET for the documents the program loads from the family's web server.
#pragma once

#include <string>
#include <string_view>

#include "family/core/runtime.h"

namespace hlv {

// Loads http://host/path into `body`, with the run's time-outs (net_options.h). `host` is
// a plain "name" or "name:port" taken from a setting; anything else is refused before an
// address is made of it. False when the host is no plain host name, the server cannot be
// reached or stops answering, or answers with anything but success; `error` then says why.
bool http_get(const runtime& rt, std::string_view host, std::string_view path, std::string& body,
              std::string* error = nullptr);

}  // namespace hlv
