#include "engine/services/web.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#endif

#include <memory>

#include "engine/core/log.h"
#include "engine/platform/open_url.h"
#include "engine/services/http.h"
#include "engine/services/services.h"

namespace engine {

Web::Web(Services& services, std::string probe_url) : services_(services), probe_url_(std::move(probe_url)) {}

void Web::probe(std::function<void(bool)> done) {
  ++probes_;
  // Only that the request is over matters, not what came back.
  auto finished = [this, done = std::move(done)](const HttpResult&) {
    if (done) done(reachable());
  };
  if (probe_url_.empty()) {
    services_.post([finished = std::move(finished)] { finished({}); });
    return;
  }
  http_get_async(services_, {probe_url_, 1.5, 3.0, 16 * 1024}, std::move(finished));
}

bool Web::reachable() const {
  if (forced_) return *forced_;
#ifdef __EMSCRIPTEN__
  // A page sees no network interfaces; the browser knows whether it is offline.
  return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
#else
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool any = false;
  for (ifaddrs* i = list; i && !any; i = i->ifa_next) {
    if (!i->ifa_addr) continue;
    const unsigned flags = i->ifa_flags;
    any = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return any;
#endif
}

bool Web::open(const std::string& url) {
  if (!is_openable_url(url)) {
    // open_url says why, with the address made safe for the log.
    return open_url(url);
  }
  return opener_ ? opener_(url) : open_url(url);
}

}  // namespace engine
