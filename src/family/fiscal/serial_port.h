// The fiscal printer's serial port: whether it can be opened, with the system's text for the
// error when it cannot.
#pragma once

#include <string>
#include <string_view>

#include "family/core/runtime.h"

namespace hlv {

// Opens the port's device (port_device: COMn is the setting dev_comn, default
// /dev/ttyS<n-1>) for reading, only if it exists, without sharing it with another program:
// "Ok", or "Error ", the error number, ". " and GetErrorMessage of it.
std::string TestPort(const runtime& rt, std::string_view port);

// The system's text for the error number, without line ends; "[]" when the system has none.
std::string GetErrorMessage(int code);

// The Windows functions the port test needs are declared there; here the system library has
// them, and there is nothing to declare.
inline void decl() {}

}  // namespace hlv
