/*
 * Holds one FTP login for as long as the object lives and turns its failures into the step's
 * unreachable mark, which later operations look at.
 */
#include "exchange/ftp_session.h"

#include "exchange/routing.h"
#include "family/core/helpers.h"
#include "workshop/connection.h"

namespace hlv {

std::string exchange_host(const runtime& rt) {
  return std::string(trim(connection(rt).server));
}

ftp_session::ftp_session(exchange_step& step, bool anyway) : step_(step) {
  // On this return both handles stay 0, so ok() is false and lost() is true.
  if (step_.unreachable() && !anyway) return;
  connection_settings c = connection(step_.rt());
  step_.waiting_for(exchange_host(step_.rt()));
  open_ = internet_open(step_.rt(), "HLV_FTP");
  if (open_) conn_ = internet_connect(open_, trim(c.server), trim(c.user), trim(c.password), true);
  // conn_ is still 0 when internet_open failed, so this covers both failures.
  if (!conn_) step_.mark_unreachable();
}

ftp_session::~ftp_session() {
  if (conn_) internet_close(conn_);
  if (open_) internet_close(open_);
}

bool ftp_session::lost() {
  if (!conn_ || ftp_connection_lost(conn_) || step_.stopped()) {
    step_.mark_unreachable();
    return true;
  }
  return false;
}

std::string ftp_session::remote(std::string_view name) const {
  return exchange_ftp_name(step_.rt(), name);
}

}  // namespace hlv
