#include "engine/services/web.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/platform/open_url.h"
#include "engine/services/http.h"
#include "engine/services/services.h"

namespace engine {

Web::Web(Services& services, std::string probe_url) : services_(services), probe_url_(std::move(probe_url)) {}

void Web::probe(std::function<void(bool)> done) {
  ++probes_;
  Services* svc = &services_;
  const std::string url = probe_url_;
  svc->run_in_background([svc, url, this, done = std::move(done)] {
    // Only that the request is over matters, not what came back.
    if (!url.empty()) http_get({url, 1.5, 3.0, 16 * 1024}, svc->stopping());
    svc->post([this, done] {
      if (done) done(reachable());
    });
  });
}

bool Web::reachable() const {
  if (forced_) return *forced_;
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
}

bool Web::open(const std::string& url) {
  if (!is_openable_url(url)) {
    // open_url says why, with the address made safe for the log.
    return open_url(url);
  }
  return opener_ ? opener_(url) : open_url(url);
}

}  // namespace engine
