#pragma once
// Analytics events and push messages. The local service appends each event as one JSON line to
// a file beside the log ("analytics.path" in the settings); no messages arrive from outside, so
// the message and token handlers only fire when something delivers one (tests).
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class Analytics {
 public:
  // An empty path keeps events in memory only.
  explicit Analytics(std::string path);
  void log_event(const std::string& name, const std::map<std::string, std::string>& params = {});
  // What was logged in this run, newest last.
  std::vector<std::string> events() const;
  const std::string& path() const { return path_; }

  // Push messaging.
  std::function<void(const std::string& token)> on_token_received;
  std::function<void(const std::string& from)> on_message_received;
  void deliver_token(const std::string& token) const;
  void deliver_message(const std::string& from) const;

  // $XDG_STATE_HOME/quillo/analytics.jsonl
  static std::string default_path();

 private:
  std::string path_;
  mutable std::mutex mutex_;
  std::vector<std::string> events_;
};

}  // namespace engine
