// The exchange connection settings: the con_ variables, saved in CON_PAR.MEM. The passwords
// con_pwd and con_pwd_z are held in clear in the run and written protected (family/files/secret.h);
// a password found in clear in an older file is taken as it is and protected at the next save.
#pragma once

#include <string>

#include "family/core/runtime.h"

namespace hlv {

// Creates every con_ variable with its default, also those that no screen shows.
void create_connection(runtime& rt);
// Loads CON_PAR.MEM from the current folder when it is there and opens its passwords.
void load_connection(runtime& rt);
// Saves every con_ variable to CON_PAR.MEM with the passwords protected; false (the user has
// been told) when it fails. The passwords are never written in clear; an empty one is
// written empty.
bool save_connection(runtime& rt);

// The settings the options screen edits and the exchange reads, as the run holds them (texts
// as typed, blanks included). Every other part of the program goes through this view.
struct connection_settings {
  std::string server;         // con_name: the FTP server
  std::string user;           // con_uid
  std::string password;       // con_pwd, in clear
  std::string server_folder;  // con_fol: the folder on the server, with its closing slash
  std::string share_folder;   // con_pth: the local share
  bool ftp_on = false;        // con_on 1: exchange over FTP
  bool share_on = false;      // con_lok 1: exchange through the share
  std::string full_mark;      // con_full: "T" opens the screens maximised, else "N"

  bool full_screen() const { return full_mark == "T"; }
};

connection_settings connection(const runtime& rt);
// Sets the eight variables of the view; the others keep their values.
void set_connection(runtime& rt, const connection_settings& c);

// con_full "T": the screens open maximised.
bool full_screen(const runtime& rt);

// con_nad: the seconds between two rounds of the intake outbox while the board is shown; one
// minute when it is not set to a positive number. No screen shows it; CON_PAR.MEM keeps it.
inline constexpr int outbox_interval_default_s = 60;
int outbox_interval_seconds(const runtime& rt);

// con_blk: the seconds after which a lock of an order in the exchange folder that has not
// changed all that time is taken for one a tablet left when it stopped in the middle of a
// send, and is removed (exchange/exchange_lock.h). Well above the longest a send may take.
// No screen shows it; CON_PAR.MEM keeps it.
inline constexpr int exchange_lock_stale_default_s = 90;
int exchange_lock_stale_seconds(const runtime& rt);

// con_pdf: 1 sends the intake report, as a PDF, to the exchange folder too, beside the record
// and under its name with .pdf (z_004711.pdf), so that the office can file it; 0, the default,
// keeps the report on the tablet. No screen shows it; CON_PAR.MEM keeps it.
bool send_report_pdf(const runtime& rt);

// Every con_ variable with its value, and putting exactly those back (the others removed),
// so that a screen can undo what it changed.
variable_group connection_snapshot(const runtime& rt);
void restore_connection(runtime& rt, const variable_group& values);

}  // namespace hlv
