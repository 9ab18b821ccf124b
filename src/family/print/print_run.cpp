#include "family/print/print_run.h"

#include "family/files/files.h"
#include "family/print/raw_output.h"

namespace hlv {

print_run& runtime::printing() {
  // Made on the first call and kept by the runtime, so later calls share one job.
  if (!printing_) printing_ = {new print_run, [](print_run* p) { delete p; }};
  return *printing_;
}

void print_run::write(std::string_view bytes) {
  if (active()) job_.bytes.append(bytes);
}

result<> print_run::end() {
  print_job job = set_aside();
  switch (job.target) {
    case print_target::none:
      return ok();
    case print_target::report_file:
      return write_file_atomic(job.path, job.bytes);
    case print_target::queue:
      // A run that printed nothing leaves no empty job in the queue.
      if (job.bytes.empty()) return ok();
      return send_raw_job(job.queue, job.title, job.bytes);
    case print_target::device:
      if (job.bytes.empty()) return ok();
      return write_to_device(job.path, job.bytes);
  }
  return ok();
}

print_job print_run::set_aside() {
  print_job job = std::move(job_);
  // Moving leaves the target value in place, so without this reset active() would still be true.
  job_ = print_job{};
  return job;
}

}  // namespace hlv
