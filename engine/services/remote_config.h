#pragma once
// The analytics, remote-configuration and push-messaging service, as the game uses it: a
// dependency check, default values, a fetch, the last fetch's status, activation and typed
// reads. Completions arrive on the main thread. The local service fetches a JSON object over
// HTTP(S) from the settings' address ("remote_config.url") on a worker thread.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class Services;

enum class TaskEnd { completed, faulted, cancelled };
enum class LastFetchStatus { success, failure, pending };
enum class FetchFailureReason { none, error, throttled };
enum class ValueSource { static_value, default_value, remote_value };

struct FetchInfo {
  LastFetchStatus status = LastFetchStatus::pending;
  FetchFailureReason failure = FetchFailureReason::none;
  int64_t throttled_end_ms = 0;  // since the epoch
  int64_t fetch_time_ms = 0;     // of the last successful fetch
};

struct ConfigValue {
  ValueSource source = ValueSource::static_value;
  nlohmann::json raw;  // null for a static value
  // As the service reads a long: a number, or a text holding one; 0 otherwise.
  int64_t long_value() const;
  std::string string_value() const;
};

// A reply's body as the service reads it: a JSON object of values, or why it is none (empty when
// it is one). Bodies come from outside: nothing in one may end the game.
struct ConfigReply {
  nlohmann::json values = nlohmann::json::object();
  std::string problem;
};
ConfigReply parse_config_reply(std::string_view body);

class RemoteConfig {
 public:
  virtual ~RemoteConfig() = default;
  // The service's dependencies on the device; 0 means all available.
  virtual void check_dependencies(std::function<void(int status)> done) = 0;
  virtual void set_defaults(const nlohmann::json& defaults, std::function<void()> done) = 0;
  virtual void fetch(double cache_expiry_seconds, std::function<void(TaskEnd)> done) = 0;
  virtual FetchInfo info() const = 0;
  // Makes the last fetched values the active ones; `done` (if any) runs on the main thread.
  virtual void activate(std::function<void(bool changed)> done) = 0;
  virtual ConfigValue get(const std::string& key) const = 0;
};

class HttpRemoteConfig : public RemoteConfig {
 public:
  HttpRemoteConfig(Services& services, std::string url);
  void check_dependencies(std::function<void(int status)> done) override;
  void set_defaults(const nlohmann::json& defaults, std::function<void()> done) override;
  void fetch(double cache_expiry_seconds, std::function<void(TaskEnd)> done) override;
  FetchInfo info() const override;
  void activate(std::function<void(bool changed)> done) override;
  ConfigValue get(const std::string& key) const override;
  const std::string& url() const { return url_; }

 private:
  Services& services_;
  std::string url_;
  nlohmann::json defaults_ = nlohmann::json::object();
  nlohmann::json fetched_ = nlohmann::json::object();
  nlohmann::json active_ = nlohmann::json::object();
  bool have_fetched_ = false;
  FetchInfo info_;
};

}  // namespace engine
