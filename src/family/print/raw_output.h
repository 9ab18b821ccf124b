// Raw printer output: a job sent to a print queue (CUPS) unchanged, bytes written to a port's
// device, the readiness of a parallel port, and the device path behind a port name.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "family/core/result.h"
#include "family/core/runtime.h"

namespace hlv {

// Sends `bytes` to the print queue `queue` as one raw job (no driver, no filter), through the
// print server the system names (CUPS_SERVER, the client configuration, or the local one).
// The failure when the job could not be queued whole; a job begun is then cancelled.
result<> send_raw_job(const std::string& queue, const std::string& title, std::string_view bytes);

// Appends `bytes` to the existing device (or file) `path`; the device is never created.
result<> write_to_device(const std::filesystem::path& path, std::string_view bytes);

// Whether the printer on the parallel port device `path` can take output now: the device
// opens for writing and, when it is a parallel port, its status says selected, paper and no
// error. A device that reports no parallel-port status (a file, a terminal) is ready once it
// opens.
bool port_ready(const std::filesystem::path& path);

// The device path of a Windows port name: "COMn" is the setting dev_comn (default
// /dev/ttyS<n-1>), "LPTn" the setting dev_lptn (default /dev/lp<n-1>), letter case ignored;
// any other name is a file name as the family writes it.
std::filesystem::path port_device(const runtime& rt, std::string_view port);

}  // namespace hlv
