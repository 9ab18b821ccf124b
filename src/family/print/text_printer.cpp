/*
 * Text output runs in three stages: sprawdz_druk picks the target from pri_prn and begins a print
 * job, ldr converts lines and writes them to that job, and stop_druk ends it. The job lives in
 * rt.printing(), so no handle passes between the calls, and stop_druk reads the target back from
 * there. While fisk_ek is true, ldr collects lines in glob_line and leaves the print run alone.
 * Labels take a separate path: an external program gets a data file, which is then deleted.
 */
#include "family/print/text_printer.h"

#include "family/core/existing_file.h"
#include "family/core/helpers.h"
#include "family/core/outside_program.h"
#include "family/print/control_texts.h"
#include "family/print/print_run.h"
#include "family/print/raw_output.h"
#include "family/text/code_sets.h"

namespace hlv {

bool sprawdz_druk(runtime& rt) {
  auto& v = rt.vars();
  set_control_texts(v);
  print_run& run = rt.printing();
  const std::string route = v.text("pri_prn");
  print_job job;
  job.code_set = v.text("pd_tppl");
  // Just the first character is tested, so "0" and "01" both select the report file.
  if (!route.empty() && route[0] == '0') {
    job.target = print_target::report_file;
    job.path = rt.resolve(report_file_name);
    run.begin(std::move(job));
    return true;
  }
  if (route == "W") {
    std::optional<std::string> chosen;
    if (run.port()) chosen = run.port()->choose_printer(print_port::purpose::print);
    if (!chosen || chosen->empty()) return false;
    job.target = print_target::queue;
    job.queue = *chosen;
    run.begin(std::move(job));
    return true;
  }
  job.target = print_target::device;
  // Route "1" becomes "LPT1" here.
  job.path = port_device(rt, "LPT" + route);
  if (!port_ready(job.path)) return false;
  run.begin(std::move(job));
  return true;
}

void stop_druk(runtime& rt) {
  print_run& run = rt.printing();
  const print_job& job = run.job();
  const bool show = job.target == print_target::report_file;
  // What the end of the run still needs is copied first, as job may refer to state that run.end()
  // changes.
  const auto path = job.path;
  const std::string code_set = job.code_set;
  const std::string where = job.target == print_target::queue ? job.queue : path.string();
  if (auto sent = run.end(); !sent) {
    tell_failure(rt.ui(), "Wydruk nie został wysłany na " + where + ":\n" + sent.error().message);
    return;
  }
  if (show && run.port()) run.port()->show_text_file(path, report_file_name, code_set);
}

void ldr(runtime& rt, std::optional<std::string_view> line) {
  auto& v = rt.vars();
  std::string code_set = v.text("pd_tppl");
  if (code_set != "W" && code_set != "L" && code_set != "M" && code_set != "N") {
    code_set = "N";
    // The replacement is written back, so later readers of pd_tppl see "N" as well.
    v.set("pd_tppl", code_set);
  }
  std::string out = cnv_pl(line.value_or(""), "W", code_set) + "\r\n";
  if (v.logical("fisk_ek")) {
    v.set("glob_line", v.text("glob_line") + out);
    return;
  }
  rt.printing().write(out);
}

void ldr(runtime& rt, print_line& line) {
  ldr(rt, std::string_view(line.take()));
}

bool dymo_lab_dr(runtime& rt, std::string_view type, std::string_view data_file) {
  auto& v = rt.vars();
  const std::string folder = fun_pth(v.text("std_lab_pth"));
  const auto data = rt.resolve(data_file);
  if (!folder.empty()) {
    if (auto program = find_existing(rt.resolve(folder + "HV_LAB_PRINT.EXE"))) {
      auto ran = run_and_wait(
          *program, {std::string(type), data.string(), std::string(trim(v.text("std_lab_drk")))});
      if (!ran)
        tell_failure(rt.ui(), "Nie mogę uruchomić programu " + program->string() + ":\n" +
                                  ran.error().message);
    }
  }
  // Deletion happens even when the program was not found or did not start. The error_code form
  // keeps a failed deletion from throwing.
  std::error_code ec;
  std::filesystem::remove(data, ec);
  return true;
}

}  // namespace hlv
