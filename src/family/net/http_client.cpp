#include "family/net/http_client.h"

#include <curl/curl.h>

#include "family/net/net_options.h"

namespace hlv {

namespace {
struct body_sink {
  std::string& body;
  std::size_t limit;
  bool too_large = false;
};

// A body past the limit ends the transfer (libcurl takes a short count as a write error)
// before it is held in memory.
std::size_t append_body(char* data, std::size_t size, std::size_t n, void* p) {
  auto& sink = *static_cast<body_sink*>(p);
  const std::size_t bytes = size * n;
  if (bytes > sink.limit - sink.body.size()) {
    sink.too_large = true;
    return 0;
  }
  sink.body.append(data, bytes);
  return bytes;
}
// Runs the transfer as curl_easy_perform would, looking at the thread's transfer limits every
// few milliseconds: the picture loaded beside the board must end when the work ends.
CURLcode perform_within_limits(CURL* easy, bool& stopped) {
  stopped = transfer_limits_reached();
  if (stopped) return CURLE_ABORTED_BY_CALLBACK;
  CURLM* multi = curl_multi_init();
  if (!multi) return CURLE_FAILED_INIT;
  if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
    curl_multi_cleanup(multi);
    return CURLE_FAILED_INIT;
  }
  CURLcode result = CURLE_FAILED_INIT;
  for (;;) {
    int running = 0;
    CURLMcode mc = curl_multi_perform(multi, &running);
    if (mc == CURLM_OK && running) {
      if (transfer_limits_reached()) {
        stopped = true;
        result = CURLE_ABORTED_BY_CALLBACK;
        break;
      }
      mc = curl_multi_poll(multi, nullptr, 0, 10, nullptr);
    }
    if (mc != CURLM_OK) break;
    if (!running) {
      int left = 0;
      while (CURLMsg* m = curl_multi_info_read(multi, &left))
        if (m->msg == CURLMSG_DONE && m->easy_handle == easy) result = m->data.result;
      break;
    }
  }
  curl_multi_remove_handle(multi, easy);
  curl_multi_cleanup(multi);
  if (!stopped && result != CURLE_OK && transfer_limits_reached()) stopped = true;
  return result;
}
}  // namespace

std::size_t http_body_limit(const runtime& rt) {
  return static_cast<std::size_t>(net_timeouts_of(rt).http_max_mb) << 20;
}

result<> http_get(const runtime& rt, std::string_view host, std::string_view path,
                  std::string& body) {
  body.clear();
  auto fail = [&](std::string why) {
    body.clear();
    return hlv::fail(std::move(why));
  };
  if (!valid_host_port(host)) return fail("not a plain host name: " + std::string(host));
  if (path.empty() || path.front() != '/' || breaks_command_line(path))
    return fail("not a path: " + std::string(path));
  if (!net_library_ready()) return fail("libcurl cannot be used");
  CURL* easy = curl_easy_init();
  if (!easy) return fail("libcurl cannot be used");
  std::string url = "http://" + std::string(host) + std::string(path);
  char message[CURL_ERROR_SIZE] = {};
  const net_timeouts t = net_timeouts_of(rt);
  body_sink sink{body, http_body_limit(rt)};
  apply_net_options(easy, t, t.http_min_rate);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT, t.http_deadline_s);
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(sink.limit));
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http");
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, append_body);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, message);
  bool stopped = false;
  CURLcode rc = perform_within_limits(easy, stopped);
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(easy);
  if (stopped) return fail("stopped");
  if (sink.too_large || rc == CURLE_FILESIZE_EXCEEDED)
    return fail("the body is larger than " + std::to_string(sink.limit) + " bytes");
  if (rc != CURLE_OK) return fail(*message ? message : curl_easy_strerror(rc));
  if (status < 200 || status > 299) return fail("HTTP " + std::to_string(status));
  return ok();
}

}  // namespace hlv
