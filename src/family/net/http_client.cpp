#include "family/net/http_client.h"

#include <curl/curl.h>

#include "family/net/net_options.h"

namespace hlv {

namespace {
std::size_t append_body(char* data, std::size_t size, std::size_t n, void* p) {
  static_cast<std::string*>(p)->append(data, size * n);
  return size * n;
}
}  // namespace

bool http_get(const runtime& rt, std::string_view host, std::string_view path, std::string& body,
              std::string* error) {
  body.clear();
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    body.clear();
    return false;
  };
  if (!valid_host_port(host)) return fail("not a plain host name: " + std::string(host));
  if (path.empty() || path.front() != '/' || breaks_command_line(path))
    return fail("not a path: " + std::string(path));
  if (!net_library_ready()) return fail("libcurl cannot be used");
  CURL* easy = curl_easy_init();
  if (!easy) return fail("libcurl cannot be used");
  std::string url = "http://" + std::string(host) + std::string(path);
  char message[CURL_ERROR_SIZE] = {};
  apply_net_options(easy, net_timeouts_of(rt));
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http");
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, append_body);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, message);
  CURLcode rc = curl_easy_perform(easy);
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(easy);
  if (rc != CURLE_OK) return fail(*message ? message : curl_easy_strerror(rc));
  if (status < 200 || status > 299) return fail("HTTP " + std::to_string(status));
  return true;
}

}  // namespace hlv
