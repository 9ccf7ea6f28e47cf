#pragma once
// The phone's local notifications: channels, and notifications sent on a channel to fire at a
// given time. On the desktop a notification is a timer of the user's service manager running
// `notify-send` (`systemd-run --user --on-active=...`), where both are present; otherwise, and
// always under tests, it is only logged. Nothing but the game's own texts reaches the command.
#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Services;

enum class Importance { low, normal, high };

struct NotificationChannel {
  std::string id;
  std::string name;
  Importance importance = Importance::normal;
  std::string description;
};

struct Notification {
  std::string title;
  std::string text;
  std::chrono::system_clock::time_point fire_time;
  std::string small_icon;
  std::string large_icon;
};

class Notifications {
 public:
  enum class Backend { log, systemd };
  // "notifications.backend": "auto" (systemd where systemd-run and notify-send are on the
  // PATH, outside tests), "log" or "systemd".
  Notifications(Services& services, const std::string& backend_setting);

  void register_channel(const NotificationChannel& c);
  // Schedules it; false when the channel is unknown.
  bool send(const Notification& n, const std::string& channel_id);

  Backend backend() const { return backend_; }
  void set_backend(Backend b) { backend_ = b; }
  const std::map<std::string, NotificationChannel>& channels() const { return channels_; }
  struct Sent {
    Notification notification;
    std::string channel;
  };
  const std::vector<Sent>& sent() const { return sent_; }

 private:
  Services& services_;
  Backend backend_ = Backend::log;
  std::string systemd_run_, notify_send_;
  std::map<std::string, NotificationChannel> channels_;
  std::vector<Sent> sent_;
};

}  // namespace engine
