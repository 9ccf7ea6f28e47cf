#pragma once
// One plain HTTP(S) GET through libcurl, for the services' worker threads: short time limits,
// http and https only, no redirects, a cap on the answer's size, and a flag that cuts it short
// when the game is closing.
#include <atomic>
#include <string>

namespace engine {

struct HttpResult {
  bool ok = false;   // a 2xx answer arrived in full
  long status = 0;   // the HTTP status, 0 when none arrived
  std::string body;  // at most `max_bytes`
  std::string error;
};

struct HttpRequest {
  std::string url;
  double connect_timeout = 2.0;  // seconds
  double timeout = 5.0;          // seconds, the whole request
  size_t max_bytes = 64 * 1024;
};

// Blocks until the answer, an error, a time limit or `abort` turning true.
HttpResult http_get(const HttpRequest& req, const std::atomic<bool>& abort);

}  // namespace engine
