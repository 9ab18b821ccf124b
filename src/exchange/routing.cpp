/*
 * Moves named files between an advisor's local folder and the exchange, which is an FTP server, a
 * share or nothing. Fetching, sending and deleting read the connection settings anew and choose
 * their path by exchange_mode_now; del_ftp goes to the server in any mode. An exchange_step, where
 * given, carries state from one operation to the next: noted and share_reachable mark it
 * unreachable, and later operations then give up before any transfer. A send works as a move,
 * erasing the local file only after the transfer has succeeded.
 */
#include "exchange/routing.h"

#include <filesystem>
#include <system_error>

#include "exchange/exchange_lock.h"
#include "family/core/existing_file.h"
#include "family/core/helpers.h"
#include "family/files/file_copy.h"
#include "family/net/internet.h"
#include "family/net/net_options.h"
#include "workshop/advisors.h"
#include "workshop/connection.h"

namespace hlv {

namespace fs = std::filesystem;

namespace {

struct ftp_login {
  std::string host, user, password;
};

ftp_login login_of(const runtime& rt) {
  connection_settings c = connection(rt);
  return {std::string(trim(c.server)), std::string(trim(c.user)), std::string(trim(c.password))};
}

// The order list's probe: can the server be reached and does it take the login?
bool probe_server(runtime& rt) {
  rt.ui().show_notice({"Nawiązywanie połączenia..."});
  ftp_login l = login_of(rt);
  const char* problem = nullptr;
  inet_handle open = internet_open(rt, agent_rkm);
  if (!open) {
    problem = "Nie można nawiązać połączenia z internetem...";
  } else {
    inet_handle conn = internet_connect(open, l.host, l.user, l.password);
    if (!conn)
      problem = "Nie można nawiązać połączenia z serwerem...";
    else
      internet_close(conn);
    internet_close(open);
  }
  // A failed probe clears its own notice here, while after a successful one the notice stays up
  // until fetch clears it at its end.
  if (problem) {
    // Stopped by the user ("Przerwij"): that is no failure to tell.
    if (!transfer_limits_reached()) tell_failure(rt.ui(), problem);
    rt.ui().clear_notice();
    return false;
  }
  return true;
}

}  // namespace

void tell_failed_transfer(runtime& rt) {
  rt.ui().show_message({"Spróbuj ponownie...", "Transfer nieudany...", buttons::ok,
                        icon::exclamation, failure_timeout_ms});
}

// FTP wins when both kinds are switched on; the share is used only with FTP off.
exchange_mode exchange_mode_now(const runtime& rt) {
  connection_settings c = connection(rt);
  if (c.ftp_on) return exchange_mode::ftp;
  if (c.share_on) return exchange_mode::share;
  return exchange_mode::none;
}

std::string advisor_file_name(staff_code advisor_code, std::string_view name) {
  return advisor_folder_name(advisor_code) + "\\" + std::string(name);
}

// No separator is put between folder and name, so the setting must end with its own: "in/" and
// "a.txt" give "in/a.txt", but "in" gives "ina.txt".
std::string exchange_ftp_name(const runtime& rt, std::string_view name) {
  return std::string(trim(connection(rt).server_folder)) + std::string(name);
}

std::string exchange_share_name(const runtime& rt, std::string_view name) {
  return fun_pth(connection(rt).share_folder) + std::string(name);
}

namespace {

// The share folder is a network folder that may be away; a missing one is an unreachable
// exchange, not a missing file.
bool share_reachable(runtime& rt, exchange_step* step) {
  // A step that has given up is answered without touching the network folder, where a look could
  // wait long; without a step the folder is looked at on each call.
  if (step && step->unreachable()) return false;
  std::error_code ec;
  fs::path folder = rt.resolve(fun_pth(connection(rt).share_folder));
  if (fs::is_directory(folder, ec)) return true;
  if (step) step->mark_unreachable();
  return false;
}

// Notes in the step what a transfer found; true when it was done. `tells` when the routine
// shows a message for a server it cannot reach.
bool noted(exchange_step* step, ftp_result r, bool tells = true) {
  // Without a step there is nothing to mark, and only the result counts. With one, a result such
  // as missing leaves the step reachable, because the server did answer.
  if (!step) return r == ftp_result::done;
  if (r == ftp_result::unreachable || r == ftp_result::no_library || r == ftp_result::lost ||
      r == ftp_result::stopped)
    step->mark_unreachable();
  // Lost and stopped transfers mark the step unreachable but not told, so send still shows its own
  // message for them.
  if (!step->quiet() && (r == ftp_result::no_library || (r == ftp_result::unreachable && tells)))
    step->mark_told();
  return r == ftp_result::done;
}

// The outcome keeps its default value on every path that neither fetches the file nor learns that
// it is absent, so callers can tell "not there" from "could not ask".
fetch_result fetch(runtime& rt, std::string_view name, staff_code advisor_code,
                   std::string_view local_name, bool probe, exchange_step* step,
                   bool quiet_anyway = false) {
  fetch_result result;
  std::string local = advisor_file_name(advisor_code, local_name);
  bool quiet = quiet_anyway || (step && step->quiet());
  switch (exchange_mode_now(rt)) {
    case exchange_mode::ftp: {
      if (step && step->unreachable()) return result;
      if (probe && !probe_server(rt)) {
        // The probe has already shown its message, or the user stopped it and needs none; marking
        // the step told keeps a second message from following.
        if (step) {
          step->mark_unreachable();
          step->mark_told();
        }
        return result;
      }
      ftp_login l = login_of(rt);
      // quiet_anyway silences the notice too, even when the step itself is not quiet.
      if (step && !quiet) step->waiting_for(l.host);
      ftp_result r = ftp_fetch(rt, l.host, l.user, l.password, exchange_ftp_name(rt, name), local,
                               transfer_text, quiet);
      // noted has to run before the test for missing, since it also records an unreachable server
      // in the step.
      if (noted(step, r)) {
        result = {fetch_outcome::fetched, local};
      } else if (r == ftp_result::missing) {
        result.outcome = fetch_outcome::absent;
      }
      break;
    }
    case exchange_mode::share: {
      // A share that is away leaves the outcome at its default, not absent; otherwise a network
      // failure would look like a deleted file.
      if (!share_reachable(rt, step)) break;
      auto source = find_existing(rt.resolve(exchange_share_name(rt, name)));
      if (!source) {
        result.outcome = fetch_outcome::absent;
        break;
      }
      // The office's lists are read far more often than they change: a copy the last fetch
      // made of the same file is not made again.
      fs::path target = target_for(rt.resolve(local));
      if (is_fetched_copy(*source, target)) {
        result = {fetch_outcome::fetched, local};
      } else if (auto copied = copy_fetched(rt, *source, target)) {
        result = {fetch_outcome::fetched, local};
      } else if (!quiet) {
        tell_failure(rt.ui(), "Nie można pobrać pliku " + exchange_share_name(rt, name) + " do " +
                                  local + ":\n" + copied.error().message);
      }
      break;
    }
    case exchange_mode::none:
      break;
  }
  if (probe) rt.ui().clear_notice();
  return result;
}

}  // namespace

// Gives only a path or nothing; a caller that must know whether the file was absent or the
// exchange failed needs the outcome that fetch_as returns.
std::optional<std::string> fetch_into_advisor_folder(runtime& rt, std::string_view name,
                                                     staff_code advisor_code, bool probe,
                                                     exchange_step* step) {
  fetch_result r = fetch(rt, name, advisor_code, name, probe, step);
  if (!r) return std::nullopt;
  return r.local;
}

fetch_result fetch_as(runtime& rt, std::string_view name, staff_code advisor_code,
                      std::string_view local_name, exchange_step& step, bool quiet) {
  return fetch(rt, name, advisor_code, local_name, false, &step, quiet);
}

namespace {

bool send(runtime& rt, std::string_view local_name, std::string_view name, staff_code advisor_code,
          int transfer, exchange_step* step) {
  std::string local = advisor_file_name(advisor_code, local_name);
  bool quiet = step && step->quiet();
  switch (exchange_mode_now(rt)) {
    case exchange_mode::ftp: {
      if (step && step->unreachable()) return false;
      ftp_login l = login_of(rt);
      if (step) step->waiting_for(l.host);
      if (!noted(step, ftp_send(rt, l.host, l.user, l.password, local, exchange_ftp_name(rt, name),
                                transfer, quiet))) {
        // When the step has already told the user, as noted records for an unreachable server,
        // this message is left out. Without a step it is shown after any failed transfer.
        if (!quiet && !(step && step->told())) tell_failed_transfer(rt);
        return false;
      }
      break;
    }
    case exchange_mode::share: {
      if (!share_reachable(rt, step)) {
        if (!quiet) tell_failed_transfer(rt);
        return false;
      }
      fs::path source = rt.resolve(local);
      fs::path target = target_for(rt.resolve(exchange_share_name(rt, name)));
      // equivalent also gives false when the target does not exist yet; the error is ignored and
      // the copying goes ahead.
      std::error_code ec;
      // A share set to the advisor folder itself already holds the record; erasing the
      // advisor folder's copy would erase the only one.
      if (fs::equivalent(source, target, ec)) return true;
      // The target is looked for again after the copy because the local file is erased next.
      if (!copy_whole(source, target) || !fs::exists(target, ec)) {
        if (!quiet) tell_failed_transfer(rt);
        return false;
      }
      break;
    }
    case exchange_mode::none:
      return false;
  }
  std::error_code ec;
  // Reached only after a completed transfer. A failed erase is ignored: the file has arrived, so
  // the send still counts as done.
  fs::remove(rt.resolve(local), ec);
  return true;
}

}  // namespace

// Needs the lock of this same name, already held. It shows no failure message, so the caller must
// tell the user. False does not prove that nothing arrived: the last look at the lock also fails
// when the connection is lost after the rename, and the record then stays in the advisor folder to
// be sent again.
bool send_under_lock(runtime& rt, std::string_view name, staff_code advisor_code,
                     exchange_lock& lock, exchange_step& step) {
  if (!lock.held() || step.unreachable()) return false;
  fs::path source = rt.resolve(advisor_file_name(advisor_code, name));
  switch (exchange_mode_now(rt)) {
    case exchange_mode::ftp: {
      ftp_login l = login_of(rt);
      step.waiting_for(l.host);
      // The data goes first to the temporary name, so "a.zlc" travels as "hlvtmp_a.zlc.tmp", and
      // the callback lets the transfer ask whether the lock is still held before the record takes
      // its real name.
      if (!noted(&step,
                 ftp_send(rt, l.host, l.user, l.password, advisor_file_name(advisor_code, name),
                          exchange_ftp_name(rt, name), transfer_text, true,
                          locked_temporary_name(name), [&] { return lock.still_held(); })))
        return false;
      break;
    }
    case exchange_mode::share: {
      if (!share_reachable(rt, &step)) return false;
      fs::path target = target_for(rt.resolve(exchange_share_name(rt, name)));
      // The temporary file lies in the exchange folder as well, so that putting it in place is a
      // rename and not a second copy.
      fs::path tmp = rt.resolve(exchange_share_name(rt, locked_temporary_name(name)));
      std::error_code ec;
      // Source and target are one file here, so returning before the erase below keeps the only
      // copy.
      if (fs::equivalent(source, target, ec)) return true;
      // Asked by copy_whole before its rename; a failure returned here keeps the record already in
      // the exchange folder from being replaced.
      auto still_ours = [&]() -> result<> {
        if (lock.still_held()) return ok();
        return fail("blokada zapisu w folderze wymiany przestała należeć do tego tabletu");
      };
      if (!copy_whole(source, target, {.temporary = &tmp, .before_rename = still_ours}))
        return false;
      break;
    }
    case exchange_mode::none:
      return false;
  }
  // A lock taken from this tablet after its last look and before the rename (it stood still
  // for con_blk seconds) means that the new holder merged without this record and will put its
  // own in place: the record stays in the outbox, and the next round merges it with that one.
  if (!lock.still_held()) return false;
  // Only past the last look at the lock may the advisor folder's record go, since until then it
  // may be needed for another merge.
  std::error_code ec;
  fs::remove(source, ec);
  return true;
}

bool send_from_advisor_folder(runtime& rt, std::string_view name, staff_code advisor_code,
                              exchange_step* step) {
  return send(rt, name, name, advisor_code, transfer_text, step);
}

// The file may have a different name in the exchange than in the advisor folder; it is the local
// one that is erased afterwards.
bool send_binary_as(runtime& rt, std::string_view local_name, std::string_view name,
                    staff_code advisor_code, exchange_step& step) {
  return send(rt, local_name, name, advisor_code, transfer_binary, &step);
}

// True means that a file was removed. On a share, a file that was not there gives false just as a
// failure does.
bool delete_from_exchange_folder(runtime& rt, std::string_view name, exchange_step* step) {
  switch (exchange_mode_now(rt)) {
    case exchange_mode::ftp: {
      if (step && step->unreachable()) return false;
      ftp_login l = login_of(rt);
      if (step) step->waiting_for(l.host);
      // With tells false, an unreachable server marks the step but does not count as told, so a
      // later operation's message is not suppressed.
      return noted(step,
                   ftp_remove(rt, l.host, l.user, l.password, exchange_ftp_name(rt, name),
                              step && step->quiet()),
                   false);
    }
    case exchange_mode::share:
      if (!share_reachable(rt, step)) return false;
      if (auto found = find_existing(rt.resolve(exchange_share_name(rt, name)))) {
        std::error_code ec;
        return fs::remove(*found, ec);
      }
      return false;
    case exchange_mode::none:
      break;
  }
  return false;
}

// Takes no step and returns nothing, so the caller does not learn the result.
void del_ftp(runtime& rt, std::string_view name) {
  ftp_login l = login_of(rt);
  FptDelete(rt, l.host, l.user, l.password, exchange_ftp_name(rt, name));
}

}  // namespace hlv
