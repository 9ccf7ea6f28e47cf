#pragma once
// One plain HTTP(S) GET: short time limits, http and https only, no redirects, a cap on the
// answer's size, cut short when the game is closing. Two backends, chosen at build time: libcurl
// on the services' worker threads on the desktop, and in a page (no threads there) the
// browser's own asynchronous fetch.
#include <atomic>
#include <functional>
#include <string>

namespace engine {

class Services;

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

// Starts the request; `done` gets the result on the main thread at the start of a coming frame.
// Nothing arrives once `services` is gone.
void http_get_async(Services& services, HttpRequest req, std::function<void(HttpResult)> done);
// The services are going: requests still in flight for them are dropped (a page's fetches; the
// desktop's worker threads are joined by the services themselves).
void http_forget(Services& services);

#ifdef __EMSCRIPTEN__
// Requests started and not yet answered.
int http_in_flight();
#else
// Blocks until the answer, an error, a time limit or `abort` turning true.
HttpResult http_get(const HttpRequest& req, const std::atomic<bool>& abort);
#endif

}  // namespace engine
