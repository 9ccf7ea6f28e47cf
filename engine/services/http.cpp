// The desktop's backend: libcurl on the services' worker threads. A page has engine/services/http_web.cpp.
#ifndef __EMSCRIPTEN__
#include "engine/services/http.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "engine/services/services.h"

namespace engine {
namespace {

// `body` points into the result being filled, and `too_big` marks the size cap, which curl itself
// reports as an ordinary write error.
struct Sink {
  std::string* body;
  size_t max;
  bool too_big = false;
};

size_t on_data(char* data, size_t size, size_t n, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t bytes = size * n;
  // With `max` 65536 and 60000 bytes held, a piece of 6000 is refused whole; an answer of exactly
  // 65536 passes.
  if (sink->body->size() + bytes > sink->max) {
    sink->too_big = true;
    return 0;  // curl stops with a write error
  }
  sink->body->append(data, bytes);
  return bytes;
}

// Returning 1 makes curl end the transfer, which is how `abort`, set on another thread, reaches a
// blocked request.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

// curl_global_init is not thread-safe in every build of libcurl, and several workers may make
// their first request at once.
void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HttpResult http_get(const HttpRequest& req, const std::atomic<bool>& abort) {
  global_init();
  HttpResult out;
  CURL* curl = curl_easy_init();
  if (!curl) {
    out.error = "libcurl could not start a request";
    return out;
  }
  Sink sink{&out.body, req.max_bytes};
  char errbuf[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, req.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect is therefore a final answer: a 302 ends with `ok` false and the error "HTTP status
  // 302".
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  // Worker threads: no signals for timeouts.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(req.connect_timeout * 1000));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(req.timeout * 1000));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_data);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  // Progress reports are off by default; without this line curl would not call on_progress and
  // `abort` would go unseen.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, on_progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&abort));
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "QuilloHero/1");
  const CURLcode rc = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &out.status);
  curl_easy_cleanup(curl);
  if (rc != CURLE_OK) {
    if (sink.too_big) {
      out.error = "the answer is larger than " + std::to_string(req.max_bytes) + " bytes";
    } else if (abort.load()) {
      out.error = "cancelled";
    } else {
      out.error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
    }
    // Drops whatever part did arrive, so a failed request never hands out half an answer; `status`
    // can still be 200 if the headers came first.
    out.body.clear();
    return out;
  }
  out.ok = out.status >= 200 && out.status < 300;
  if (!out.ok) out.error = "HTTP status " + std::to_string(out.status);
  return out;
}

void http_get_async(Services& services, HttpRequest req, std::function<void(HttpResult)> done) {
  Services* svc = &services;
  svc->run_in_background([svc, req = std::move(req), done = std::move(done)] {
    // `done` runs through post, not on the worker; the shared pointer lets the const callback move
    // the body out instead of copying it.
    auto result = std::make_shared<HttpResult>(http_get(req, svc->stopping()));
    svc->post([result, done] { done(std::move(*result)); });
  });
}

void http_forget(Services&) {}

}  // namespace engine
#endif
