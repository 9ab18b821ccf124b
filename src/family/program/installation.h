// The installation's own settings, which no screen of the program edits: the workshop's three
// company header lines, the host of the family's web server that serves the vehicle
// pictures and the devices of the workstation's ports. They live in HLV_INST.MEM in the
// working folder, a settings file like the others:
//
//   HLV-MEM 1
//   line_adr1 C "Auto-Serwis Kowalski"
//   line_adr2 C "ul. Polna 1"
//   line_adr3 C "00-001 Warszawa"
//   inst_host C "pictures.example.com"
//   dev_com1 C "/dev/ttyUSB0"
//   inst_haslo C "{HLV-A2ID}$argon2id$v=19$m=65536,t=2,p=1$..."
//   inst_konsola C "{HLV-A2ID}$argon2id$v=19$m=65536,t=2,p=1$..."
//   inst_kon_dl N 7
//
// The header lines are kept in code page 852 (code set "L"), as older family data keeps them;
// start-up converts them to Windows-1250. inst_host is a host name or address, optionally with
// ":port". inst_haslo is the general password of the user register, kept only as a password
// hash (the installer writes the line that `hlv_family_host --hash` prints); no secret of the
// installation lives in the code. inst_konsola is the access phrase of the command console,
// as a hash too, and inst_kon_dl its length in characters: what is typed after the phrase is
// ignored, so only that many characters are checked (`hlv_family_host --console-hash` prints
// both lines). dev_comN and dev_lptN name the devices of the ports COMN and LPTN
// (port_device); they are the installer's, as the passwords are, so that no file in a
// folder a signed-in user can write points the program's output at another device or file.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "family/core/runtime.h"

namespace hlv {

inline constexpr const char* installation_file = "HLV_INST.MEM";

struct installation_settings {
  std::string header[3];  // code set "L", as stored
  std::string host;
  std::string general_password;   // stored form: a password hash
  std::string console_phrase;     // stored form: a password hash
  int console_phrase_length = 0;  // 0: unknown, the whole typed text is checked
  // dev_comN, dev_lptN (names in lower case) with the device each names.
  std::vector<std::pair<std::string, std::string>> port_devices;
};

// The settings from the working folder's HLV_INST.MEM; empty when there is none. Only the
// names above are taken from the file.
installation_settings load_installation(runtime& rt);

// The company header lines as the run holds them (line_adr1..3, Windows-1250 once start-up
// has converted them). Setting them drops the blanks around each line.
void set_company_lines(runtime& rt, const std::array<std::string, 3>& lines);
std::array<std::string, 3> company_lines(const runtime& rt);

// The three header lines trimmed and joined by single blanks; an empty line keeps its blanks.
std::string header_text(const runtime& rt);
// The three header lines for a window caption: three blanks, line 1, three blanks, line 2,
// two blanks, line 3, each without blanks around it.
std::string firm_header(const runtime& rt);

}  // namespace hlv
