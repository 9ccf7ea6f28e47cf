/*
 * Fetches a JSON object of values over HTTP and answers typed reads from layers. fetch() parses a
 * reply into `fetched_` and leaves reads unchanged; activate() makes that set the active one;
 * get() looks there first, then in `defaults_`, and otherwise gives a null value. Completions are
 * posted or come through http_get_async, so none runs inside the call that asked for it.
 */
#include "engine/services/remote_config.h"

#include <chrono>
#include <cmath>
#include <memory>

#include "engine/core/log.h"
#include "engine/services/http.h"
#include "engine/services/log_text.h"
#include "engine/services/services.h"

namespace engine {

// The text "12" reads as 12, the number 3.9 as 3 and true as 1; null, arrays and objects read as
// 0.
int64_t ConfigValue::long_value() const {
  if (raw.is_number_integer()) return raw.get<int64_t>();
  if (raw.is_number_float()) {
    // Casting a double outside int64's range is undefined; such a value is no usable number.
    const double d = raw.get<double>();
    return std::isfinite(d) && d >= -9.2e18 && d <= 9.2e18 ? static_cast<int64_t>(d) : 0;
  }
  if (raw.is_boolean()) return raw.get<bool>() ? 1 : 0;
  if (raw.is_string()) {
    try {
      size_t used = 0;
      const std::string& s = raw.get_ref<const std::string&>();
      const long long v = std::stoll(s, &used);
      // stoll stops at the first character it cannot use: for "12abc" `used` is 2 of 5, so the
      // text counts as no number. "1.5" gives 0 the same way.
      return used == s.size() ? v : 0;
    } catch (const std::exception&) {
      return 0;
    }
  }
  return 0;
}

// Text comes back without its JSON quotes; numbers, booleans and nested values come back as JSON
// text, such as "true".
std::string ConfigValue::string_value() const {
  if (raw.is_null()) return {};
  if (raw.is_string()) return raw.get<std::string>();
  return raw.dump();
}

ConfigReply parse_config_reply(std::string_view body) {
  ConfigReply r;
  // Copying, comparing and writing out a value recurse into it: a reply of brackets nested tens of
  // thousands deep would run the main thread out of stack. Configuration values are shallow.
  constexpr int kDeepest = 32;
  bool too_deep = false;
  // Returning true keeps each value, so this only watches. Depth counts the enclosing levels: in
  // {"a":[1]} the 1 is at depth 2.
  const auto watch = [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
    too_deep |= depth > kDeepest;
    return true;
  };
  try {
    nlohmann::json v = nlohmann::json::parse(body, watch);
    if (too_deep) {
      r.problem = "values nested deeper than " + std::to_string(kDeepest) + " levels";
    } else if (v.is_object()) {
      r.values = std::move(v);
    } else {
      r.problem = std::string("expected an object, found ") + v.type_name();
    }
  } catch (const nlohmann::json::exception& e) {  // syntax, and numbers out of range
    r.problem = std::string("malformed JSON: ") + e.what();
  }
  return r;
}

HttpRemoteConfig::HttpRemoteConfig(Services& services, std::string url) : services_(services), url_(std::move(url)) {}

void HttpRemoteConfig::check_dependencies(std::function<void(int)> done) {
  // Nothing to install on a desktop: always available, answered on a later frame.
  services_.post([done = std::move(done)] {
    if (done) done(0);
  });
}

// Merges key by key: a later call replaces the keys it names and keeps the others. Anything but an
// object changes nothing, yet `done` still runs.
void HttpRemoteConfig::set_defaults(const nlohmann::json& defaults, std::function<void()> done) {
  if (defaults.is_object()) {
    for (auto it = defaults.begin(); it != defaults.end(); ++it) defaults_[it.key()] = it.value();
  }
  services_.post([done = std::move(done)] {
    if (done) done();
  });
}

// The cache time is not used: with an address set, each call asks the server anew. The callback
// holds `this`, so the object must live as long as an answer can still arrive.
void HttpRemoteConfig::fetch(double, std::function<void(TaskEnd)> done) {
  info_.status = LastFetchStatus::pending;
  auto finished = [this, done = std::move(done)](HttpResult http) {
    nlohmann::json values;
    std::string problem;
    if (http.ok) {
      ConfigReply reply = parse_config_reply(http.body);
      values = std::move(reply.values);
      problem = std::move(reply.problem);
    }
    // A failure leaves `fetched_` alone, so an earlier set still waiting for activate() is kept.
    if (!http.ok || !problem.empty()) {
      const std::string why = http.ok ? problem : http.error;
      log::warn("remote config {}: {}", log_quoted(url_), log_quoted(why, 300));
      info_.status = LastFetchStatus::failure;
      info_.failure = FetchFailureReason::error;
      if (done) done(TaskEnd::faulted);
      return;
    }
    fetched_ = std::move(values);
    have_fetched_ = true;
    info_.status = LastFetchStatus::success;
    info_.failure = FetchFailureReason::none;
    info_.fetch_time_ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    if (done) done(TaskEnd::completed);
  };
  if (url_.empty()) {
    services_.post([finished = std::move(finished)]() mutable {
      HttpResult none;
      none.error = "no address is configured";
      finished(std::move(none));
    });
    return;
  }
  http_get_async(services_, {url_, 2.0, 5.0, 64 * 1024}, std::move(finished));
}

FetchInfo HttpRemoteConfig::info() const { return info_; }

// Replaces the whole active set, so a key the new one lacks falls back to its default. The values
// are readable on return, before `done` runs; a second call with no fetch in between reports
// false.
void HttpRemoteConfig::activate(std::function<void(bool)> done) {
  bool changed = false;
  if (have_fetched_) {
    changed = active_ != fetched_;
    active_ = fetched_;
    have_fetched_ = false;
  }
  services_.post([done = std::move(done), changed] {
    if (done) done(changed);
  });
}

// A null sent by the server still wins over a default, and reads as 0 or empty text.
ConfigValue HttpRemoteConfig::get(const std::string& key) const {
  if (auto it = active_.find(key); it != active_.end()) return {ValueSource::remote_value, *it};
  if (auto it = defaults_.find(key); it != defaults_.end()) return {ValueSource::default_value, *it};
  return {};
}

}  // namespace engine
