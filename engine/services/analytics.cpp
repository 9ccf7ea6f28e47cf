/*
 * Turns each event into one line of JSON, keeps it in memory and, while a path is set, appends it
 * to the file. The push handlers run directly in the caller of the deliver methods, outside the
 * mutex.
 */
#include "engine/services/analytics.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine {

Analytics::Analytics(std::string path) : path_(std::move(path)) {}

std::string Analytics::default_path() { return log::state_file_path("analytics.jsonl"); }

void Analytics::log_event(const std::string& name, const std::map<std::string, std::string>& params) {
  nlohmann::json line = {
      {"event", name},
      {"time",
       std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count()}};
  // An event without parameters has no "params" key at all.
  if (!params.empty()) line["params"] = params;
  // dump() escapes whatever the texts hold: one event, one line.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // One lock covers list and file, so both hold the events in the same order.
  std::lock_guard lock(mutex_);
  events_.push_back(text);
  if (path_.empty()) return;
  // The error is not looked at here: a missing directory shows up as a failed open below.
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
  std::ofstream out(path_, std::ios::app);
  if (!out) {
    log::warn("analytics: cannot write {}", path_);
    path_.clear();  // said once; the events stay in memory
    return;
  }
  out << text << '\n';
}

std::vector<std::string> Analytics::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

void Analytics::deliver_token(const std::string& token) const {
  if (on_token_received) on_token_received(token);
}

void Analytics::deliver_message(const std::string& from) const {
  if (on_message_received) on_message_received(from);
}

}  // namespace engine
