/*
 * Carries the remote ad interval from the service to the store in a chain: enabling asks for a
 * dependency check, status 0 sets the defaults and starts a fetch, and the end of the fetch
 * activates the values and writes "TimeShowAds". The answers come back through callbacks, so those
 * that use the component hold a Ref and test it first, as the object may be gone by then.
 * GoogleAdsController reads the stored number for its pacing, so a failed fetch or a refused value
 * leaves the earlier interval in force.
 */
#include "game/services/FirebaseControl.h"

#include <climits>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/analytics.h"
#include "engine/services/log_text.h"
#include "engine/services/services.h"
#include "engine/store/store.h"

namespace game {

namespace {
engine::Services* services() { return engine::Services::find(); }
}  // namespace

void FirebaseControl::awake() {
  // The first component keeps the static reference; a later one does not take it over while it is
  // still set.
  if (!instance) instance = this;
}

void FirebaseControl::on_enable() {
  engine::Services* s = services();
  if (!s) return;
  engine::Ref<FirebaseControl> self(this);
  s->remote_config().check_dependencies([self](int status) {
    if (!self) return;
    if (status == 0) {
      self->InitializeFirebase();
    } else {
      engine::log::error("Could not resolve all Firebase dependencies: {}", status);
    }
  });
  s->analytics().log_event("login");
  // These two handlers capture nothing, so they do not depend on this component staying alive.
  // Only the arrival of a token is logged, not the token.
  s->analytics().on_token_received = [](const std::string&) { engine::log::info("Received Registration Token"); };
  s->analytics().on_message_received = [](const std::string& from) {
    engine::log::info("Received a new message from: {}", engine::log_quoted(from));
  };
}

void FirebaseControl::update() {
  // The phone's back key reads as Escape.
  if (engine::input().key_went_down(engine::Key::escape)) engine::quit();
}

void FirebaseControl::InitializeFirebase() {
  engine::Services* s = services();
  if (!s) return;
  const nlohmann::json defaults = {{"config_test_string", "default local string"},
                                   {"config_test_int", 1},
                                   {"config_test_float", 1.0},
                                   {"config_test_bool", false}};
  s->remote_config().set_defaults(defaults, nullptr);
  engine::log::info("RemoteConfig configured and ready!");
  FetchDataAsync();
}

void FirebaseControl::FetchDataAsync() {
  engine::log::info("Fetching data...");
  engine::Services* s = services();
  if (!s) return;
  engine::Ref<FirebaseControl> self(this);
  s->remote_config().fetch(0, [self](engine::TaskEnd end) {
    if (self) self->FetchComplete(end);
  });
}

std::optional<int> FirebaseControl::valid_interval(const engine::ConfigValue& v) {
  // Not there at all: read as 0, as the service reads a missing value.
  if (v.source == engine::ValueSource::static_value) return 0;
  // Stays -1, which the range check at the end refuses, unless a branch below reads a number.
  long long n = -1;
  if (v.raw.is_number_integer()) {
    if (v.raw.is_number_unsigned()) {
      const auto u = v.raw.get<unsigned long long>();
      // Compared while still unsigned: a value above the signed 64-bit range would not survive the
      // cast, so anything over INT_MAX becomes -1 and is refused.
      n = u > static_cast<unsigned long long>(INT_MAX) ? -1 : static_cast<long long>(u);
    } else {
      n = v.raw.get<long long>();
    }
  } else if (v.raw.is_string()) {
    const std::string& s = v.raw.get_ref<const std::string&>();
    // INT_MAX, 2147483647, has ten digits. The largest text let through, "9999999999", still fits
    // a long long, so the loop cannot overflow and the range check refuses it afterwards.
    if (s.empty() || s.size() > 10) return std::nullopt;
    n = 0;
    for (char c : s) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
  } else {
    // Fractions, booleans, null, arrays and objects end here; even 30.0 is refused, as it is not
    // stored as an integer.
    return std::nullopt;
  }
  if (n < 0 || n > INT_MAX) return std::nullopt;
  return static_cast<int>(n);
}

void FirebaseControl::FetchComplete(engine::TaskEnd end) {
  // The way the task ended is only logged; what happens next rests on the status in the service's
  // fetch info.
  switch (end) {
    case engine::TaskEnd::cancelled:
      engine::log::info("Fetch canceled.");
      break;
    case engine::TaskEnd::faulted:
      engine::log::info("Fetch encountered an error.");
      break;
    case engine::TaskEnd::completed:
      engine::log::info("Fetch completed successfully!");
      break;
  }
  engine::Services* s = services();
  if (!s) return;
  engine::RemoteConfig& rc = s->remote_config();
  const engine::FetchInfo info = rc.info();
  switch (info.status) {
    case engine::LastFetchStatus::success: {
      // Activation comes before the read, so that the value just fetched is the one looked up.
      rc.activate(nullptr);
      engine::log::info("Remote data loaded and ready (last fetch time {}).", info.fetch_time_ms);
      const engine::ConfigValue v = rc.get("TimeShowAds");
      const std::optional<int> seconds = valid_interval(v);
      if (!seconds) {
        engine::log::warn("remote config: TimeShowAds = {} is not a whole number of seconds from 0 to {}; keeping {}",
                          engine::log_quoted(v.raw.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), 80),
                          INT_MAX, engine::store().get_int("TimeShowAds", 0));
        break;
      }
      // A missing key arrives here as 0, which lets paced_interstitial show an advert as soon as
      // no time or more has passed since the last.
      engine::store().set_int("TimeShowAds", *seconds);
      engine::store().flush();
      engine::log::info("-----------Time Show Ads = {}", *seconds);
      break;
    }
    case engine::LastFetchStatus::failure:
      if (info.failure == engine::FetchFailureReason::throttled) {
        engine::log::info("Fetch throttled until {}", info.throttled_end_ms);
      } else if (info.failure == engine::FetchFailureReason::error) {
        engine::log::info("Fetch failed for unknown reason");
      }
      break;
    case engine::LastFetchStatus::pending:
      engine::log::info("Latest Fetch call still pending.");
      break;
  }
}

}  // namespace game
