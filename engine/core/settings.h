#pragma once
// The game's settings (font paths, frame rate, ad units, addresses…), read from a JSON file at
// start. Every read names a default, so a missing or broken file only costs the tuning, never
// the game: the problem goes to the log and the defaults hold.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class Settings {
 public:
  // Replaces the current settings with the file's. A missing file is normal (defaults, an info
  // line); an unreadable or malformed one is warned about with its line and column. Either way
  // the settings become an empty object and false is returned.
  bool load_file(const std::string& path);
  // The same for text already in memory; `origin` names it in the log.
  bool load_text(std::string_view text, std::string_view origin);

  // Reads by dotted path ("ads.banner.unit_id"; a number steps into an array). A missing value
  // gives the default quietly; a value of the wrong type gives it with one warning per path.
  std::string get_string(std::string_view path, std::string def) const;
  int get_int(std::string_view path, int def) const;
  double get_number(std::string_view path, double def) const;
  bool get_bool(std::string_view path, bool def) const;
  // The same, and a value outside [lo, hi] (a frame rate of 0, a size of -1) gives the default
  // with one warning.
  int get_int(std::string_view path, int def, int lo, int hi) const;
  double get_number(std::string_view path, double def, double lo, double hi) const;

  // Larger files are refused unread.
  static constexpr uintmax_t kMaxFileBytes = 1u << 20;

  const nlohmann::json& json() const { return root_; }
  const std::string& origin() const { return origin_; }

 private:
  // The value at `path`, or null when it is missing. Warns when the path runs into something
  // that is not an object or array.
  const nlohmann::json* find(std::string_view path) const;
  void warn_once(std::string_view path, std::string_view message) const;
  void reset(std::string_view origin);

  nlohmann::json root_ = nlohmann::json::object();
  std::string origin_ = "(defaults)";
  // Getters may be called from worker threads (remote config); loads happen at start only.
  mutable std::mutex warned_mutex_;
  mutable std::set<std::string, std::less<>> warned_;
};

// The settings the whole program reads.
Settings& settings();

}  // namespace engine
