// A page's backend: the browser's asynchronous fetch, no threads. Its callbacks arrive on the
// main thread between frames; the result is handed on at the start of the next frame, as the
// desktop's worker threads hand theirs.
#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/services/http.h"
#include "engine/services/services.h"

namespace engine {
namespace {

struct Pending {
  Services* services;  // null once they are gone
  size_t max_bytes;
  std::function<void(HttpResult)> done;
};

std::vector<Pending*>& pending() {
  static std::vector<Pending*> list;
  return list;
}

void finish(emscripten_fetch_t* f) {
  auto* p = static_cast<Pending*>(f->userData);
  HttpResult r;
  r.status = f->status;
  if (f->status >= 200 && f->status < 300) {
    if (f->numBytes > p->max_bytes) {
      r.error = "the answer is larger than " + std::to_string(p->max_bytes) + " bytes";
    } else {
      r.body.assign(f->data, static_cast<size_t>(f->numBytes));
      r.ok = true;
    }
  } else if (f->status == 0) {
    // No answer: refused, offline, timed out, or barred by the browser (another origin).
    r.error = std::string("no answer") + (f->statusText[0] ? std::string(" (") + f->statusText + ")" : "");
  } else {
    r.error = "HTTP status " + std::to_string(f->status);
  }
  emscripten_fetch_close(f);
  auto& list = pending();
  list.erase(std::remove(list.begin(), list.end(), p), list.end());
  std::unique_ptr<Pending> owned(p);
  if (!owned->services) return;
  owned->services->post([done = std::move(owned->done), r = std::move(r)]() mutable { done(std::move(r)); });
}

}  // namespace

void http_get_async(Services& services, HttpRequest req, std::function<void(HttpResult)> done) {
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(req.timeout * 1000);
  attr.onsuccess = finish;
  attr.onerror = finish;
  auto* p = new Pending{&services, req.max_bytes, std::move(done)};
  attr.userData = p;
  pending().push_back(p);
  // Refusing other schemes here too: the desktop's backend takes http and https only.
  if (req.url.rfind("http://", 0) != 0 && req.url.rfind("https://", 0) != 0) {
    pending().pop_back();
    std::unique_ptr<Pending> owned(p);
    services.post([done = std::move(owned->done)] {
      HttpResult r;
      r.error = "only http and https addresses are fetched";
      done(std::move(r));
    });
    return;
  }
  emscripten_fetch(&attr, req.url.c_str());
}

int http_in_flight() { return static_cast<int>(pending().size()); }

void http_forget(Services& services) {
  for (Pending* p : pending()) {
    if (p->services == &services) p->services = nullptr;
  }
}

}  // namespace engine
#endif
