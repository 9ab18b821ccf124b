// The tablet program started for real, by a test or a benchmark: a start folder that takes
// it straight to its board, and the names of its windows on the X display.
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace hlv::test {

// Below `root`: start/, the program's start folder with its working folder dane known and the
// installation's and the connection's settings in it (the vehicle pictures too when
// `with_pictures`, so that nothing is asked over the board); share/, the exchange folder;
// home/, the family folder. Returns start/.
inline std::filesystem::path make_program_start(const std::filesystem::path& root,
                                                bool with_pictures) {
  namespace fs = std::filesystem;
  fs::path start = root / "start";
  fs::create_directories(start / "dane");
  fs::create_directories(root / "home");
  fs::create_directories(root / "share");
  std::ofstream(start / "HLV_KPT.MEM") << "HLV-MEM 1\nsys_dir C \"dane\"\n";
  std::ofstream(start / "dane" / "HLV_INST.MEM")
      << "HLV-MEM 1\nline_adr1 C \"Serwis\"\ninst_host C \"127.0.0.1:9\"\n";
  std::ofstream(start / "dane" / "CON_PAR.MEM")
      << "HLV-MEM 1\ncon_lok N 1\ncon_pth C \"" << (root / "share").string() << "\"\n";
  if (with_pictures)
    for (const char* p : {"pic_o.jpg", "pic_d.jpg", "pic_c.jpg"})
      std::ofstream(start / "dane" / p) << "picture";
  return start;
}

// The window's WM_NAME, empty when it has none.
inline std::string x_window_name(xcb_connection_t* c, xcb_window_t w) {
  auto cookie = xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> r(
      xcb_get_property_reply(c, cookie, nullptr), &std::free);
  if (!r) return {};
  return std::string(static_cast<const char*>(xcb_get_property_value(r.get())),
                     static_cast<std::size_t>(xcb_get_property_value_length(r.get())));
}

}  // namespace hlv::test
