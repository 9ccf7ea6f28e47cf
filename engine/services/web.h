#pragma once
// Web access for the game: a plain request as a connectivity probe (off the main thread, its
// answer not examined), the device's network reachability, and opening an address in the
// browser (http and https only, started without a shell: engine/platform/open_url.h). Tests
// put their own reachability and opener in place.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Services;

class Web {
 public:
  Web(Services& services, std::string probe_url);

  // Requests the probe address (none when it is empty); `done` runs on the main thread once the request is over, with
  // whether the device reports any network reachability then.
  void probe(std::function<void(bool online)> done);
  // Any network interface up besides the loopback one (or what a test put in its place).
  bool reachable() const;
  void set_reachability(std::optional<bool> forced) { forced_ = forced; }

  // Refuses anything but http and https; true when the browser was started.
  bool open(const std::string& url);
  void set_opener(std::function<bool(const std::string&)> opener) { opener_ = std::move(opener); }

  const std::string& probe_url() const { return probe_url_; }
  void set_probe_url(std::string url) { probe_url_ = std::move(url); }
  int probes_started() const { return probes_; }

 private:
  Services& services_;
  std::string probe_url_;
  std::optional<bool> forced_;
  std::function<bool(const std::string&)> opener_;
  int probes_ = 0;
};

}  // namespace engine
