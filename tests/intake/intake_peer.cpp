// A tablet of its own for the concurrency test: a program that does what an advisor does on a
// tablet, through the same exchange folder as the others, so that the exchange folder's locks
// really cross a process boundary.
//
//   intake_peer work=FOLDER tablet=T intakes=N orders=O1,O2,... go=FILE
//               [ftp=HOST folder=F user=U password=P | share=FOLDER] [blk=S] [timeout=S]
//               [pause=MS]
//
// Waits until FILE exists, so that all tablets start together; then N times opens the card of
// the next order of the list (from the first again after the last), adds the notes line
// "T<T>-<n>" to what the card shows, spends MS milliseconds at the car (none unless told) and
// presses ZAPISZ, telling after each one
// "intake T<T>-<n> order O sent" or "... waiting" (whether its record left the outbox). Then it
// runs the outbox until it is empty, or for thirty seconds, and ends with
// "summary tablet=T intakes=N waiting=W messages=M".
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "family/core/clock.h"
#include "family/core/recording_port.h"
#include "family/core/runtime.h"
#include "intake/akt_zlec.h"
#include "intake/c_zlec.h"
#include "intake/outbox.h"
#include "workshop/advisors.h"
#include "workshop/connection.h"

namespace {

namespace fs = std::filesystem;

struct no_checklist : hlv::card_navigator {
  void open_checklist() override {}
};

std::vector<int> numbers(const std::string& list) {
  std::vector<int> out;
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    out.push_back(std::atoi(list.substr(start, end - start).c_str()));
    start = end + 1;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> arg;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto eq = a.find('=');
    if (eq != std::string::npos) arg[a.substr(0, eq)] = a.substr(eq + 1);
  }
  std::vector<int> orders = numbers(arg["orders"]);
  int tablet = std::atoi(arg["tablet"].c_str());
  int intakes = std::atoi(arg["intakes"].c_str());
  if (arg["work"].empty() || orders.empty() || tablet <= 0 || arg["go"].empty()) return 2;

  fs::path work = arg["work"];
  fs::create_directories(work / "family");
  hlv::recording_port ui;
  hlv::system_clock clk;
  hlv::runtime rt(ui, clk, work);
  rt.set_family_folder(work / "family");
  hlv::create_connection(rt);
  hlv::create_advisors(rt);
  hlv::set_advisor(rt, 2, {"Jan", "Nowak", 7, 12});
  rt.vars().set("tb_wyn", hlv::array(14, 2, 0.0));
  fs::create_directories(work / "doks_000012");
  auto& v = rt.vars();
  if (!arg["ftp"].empty()) {
    v.set("con_on", 1.0);
    v.set("con_name", arg["ftp"]);
    v.set("con_uid", arg["user"]);
    v.set("con_pwd", arg["password"]);
    v.set("con_fol", arg["folder"]);
  } else {
    v.set("con_on", 0.0);
    v.set("con_lok", 1.0);
    v.set("con_pth", arg["share"]);
  }
  if (!arg["blk"].empty()) v.set("con_blk", std::atof(arg["blk"].c_str()));
  if (!arg["timeout"].empty()) {
    double t = std::atof(arg["timeout"].c_str());
    v.set("net_connect_timeout", t);
    v.set("net_response_timeout", t + 1);
  }

  for (int i = 0; i < 6000 && !fs::exists(arg["go"]); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));

  int pause_ms = std::atoi(arg["pause"].c_str());
  hlv::c_zlec rows;
  no_checklist nav;
  for (int n = 1; n <= intakes; ++n) {
    int order = orders[static_cast<std::size_t>(n - 1) % orders.size()];
    std::string line = "T" + std::to_string(tablet) + "-" + std::to_string(n);
    hlv::akt_zlec card(rt, rows, nav, order, 2);
    card.open();
    card.notes_edited(card.notes() + line);
    std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
    card.save();
    bool waits = fs::exists(work / "doks_000012" / hlv::intake_record_name(order));
    std::cout << "intake " << line << " order " << order << (waits ? " waiting" : " sent")
              << std::endl;
  }
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (hlv::outbox_count(rt, 12) > 0 && std::chrono::steady_clock::now() < until) {
    hlv::outbox_round(rt);
    if (hlv::outbox_count(rt, 12) > 0) std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  int messages = 0;
  for (const auto& m : ui.messages()) {
    ++messages;
    std::cerr << "tablet " << tablet << " message: " << m.text << "\n";
  }
  std::cout << "summary tablet=" << tablet << " intakes=" << intakes
            << " waiting=" << hlv::outbox_count(rt, 12) << " messages=" << messages << std::endl;
  return 0;
}
