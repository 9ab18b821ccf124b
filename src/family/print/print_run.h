// The printer output of a run: the lines of one print run are gathered here and go out whole
// when the run ends, as one job, so that a failure never leaves half a document on a printer
// or in a report file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "family/core/result.h"
#include "family/core/runtime.h"
#include "family/print/print_port.h"

namespace hlv {

enum class print_target {
  none,         // no print run: printed lines go nowhere
  report_file,  // the report file (RAPORT.TXT), replaced when the run ends
  queue,        // a print queue, as one raw job that bypasses the driver
  device,       // a port's device (a parallel port), written as it stands
};

struct print_job {
  print_target target = print_target::none;
  std::filesystem::path path;  // report_file, device
  std::string queue;           // queue (Windows-1250)
  std::string title = "HLV";   // the job's name in the queue
  std::string code_set = "W";  // code set of the lines, for showing the report file
  std::string bytes;
};

class print_run {
 public:
  void set_port(print_port* p) { port_ = p; }
  print_port* port() const { return port_; }

  // Starts a print run; what an earlier run that was never ended had gathered is dropped.
  void begin(print_job job) { job_ = std::move(job); }
  bool active() const { return job_.target != print_target::none; }
  const print_job& job() const { return job_; }
  // Output outside a print run has nowhere to go and is dropped.
  void write(std::string_view bytes);
  // Ends the run: the gathered bytes go to their target whole. The failure when they could
  // not; nothing is then left half-written on the target. The run is over either way.
  result<> end();
  // Sets the run aside for another that must go out on its own (the fiscal frames) and puts
  // it back afterwards.
  print_job set_aside();
  void put_back(print_job job) { job_ = std::move(job); }

 private:
  print_port* port_ = nullptr;
  print_job job_;
};

}  // namespace hlv
