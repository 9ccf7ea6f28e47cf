/*
 * Turns input scripts and JSON recordings into InputEvent lists, writes recordings back out, and
 * hands pointer and key events to the engine's Input. A script goes line by line through one
 * validating parser and is then sorted by frame. A recording is read from disk under a size limit,
 * parsed into a local object and handed to the caller only when every check has passed. Parsing
 * failures inside a recording travel as exceptions and are turned into an error string at one
 * place; elsewhere the reason is returned directly. Both formats share one table of kind names.
 */
#include "engine/platform/replay.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/input/gamepad.h"
#include "engine/input/input.h"

namespace engine {

namespace {

using Kind = InputEvent::Kind;

// Far past any screen, yet a float holds it exactly enough and sums of it cannot overflow.
constexpr double kMaxCoordinate = 1e6;
// A swipe adds frames to its own; a trillion frames is five centuries of play.
constexpr int64_t kMaxFrame = 1'000'000'000'000;
// Bounds for each side of the screen, used both for a recording's starting size and for its later
// size events.
constexpr int kMinSide = 16, kMaxSide = 16384;
// A recording holds a few numbers a frame: an hour is about 5 MB. Anything far larger is not one.
constexpr uintmax_t kMaxRecordingBytes = 256u << 20;

// Indexed by the value of Kind, so the order must match the enum exactly. The words are also what
// save_recording writes, so changing one makes existing recordings unreadable.
constexpr const char* kKindNames[] = {"down", "move", "up", "key", "button", "swipe", "pause", "size", "pad"};

// The position in the table is the enum value: "key" is found at index 3, which is Kind::key. The
// match is exact, case included.
std::optional<Kind> kind_named(std::string_view s) {
  for (size_t i = 0; i < std::size(kKindNames); ++i) {
    if (s == kKindNames[i]) return static_cast<Kind>(i);
  }
  return std::nullopt;
}

// The whole string must be consumed, so "12x" fails although from_chars reads 12 from it, and a
// value too large for int64 fails through r.ec. `out` may already be written when the result is
// false.
bool whole(std::string_view s, int64_t& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// strtod also accepts forms such as "1e3" (1000) and "inf"; the finite check refuses the latter.
// `out` is left alone on failure.
bool number(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  const double d = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(d) || std::abs(d) > kMaxCoordinate) return false;
  out = static_cast<float>(d);
  return true;
}

// The same four words that expand_swipe understands; it would turn any other into a drag of no
// length.
bool is_direction(std::string_view d) { return d == "left" || d == "right" || d == "up" || d == "down"; }

// Why a script line is not an event, or empty when it is one.
std::string parse_line(const std::vector<std::string>& t, InputEvent& e) {
  // t[0] exists because the caller skips lines without words. The frame is stored before its range
  // is checked, which is harmless as the caller drops the event on any error.
  if (!whole(t[0], e.frame) || e.frame < 0 || e.frame > kMaxFrame) {
    return "'" + t[0] + "' is not a frame number (a whole number from 0 to 10^12)";
  }
  if (t.size() < 2) return "a frame number needs an input after it";
  const auto kind = kind_named(t[1]);
  // These two kinds are in the name table for recordings only, so a script line such as "5 pause
  // 1" is refused as unknown.
  if (!kind || *kind == Kind::pause || *kind == Kind::size) {
    return "unknown input '" + t[1] + "' (down, move, up, key, button, swipe or pad)";
  }
  e.kind = *kind;
  const size_t args = t.size() - 2;
  // Gives an error text unless exactly n words follow the kind. Each case calls it before touching
  // t[2] or t[3], which may not exist: "10 down 5" has one argument and stops here.
  auto count = [&](size_t n, const char* form) -> std::string {
    return args == n ? "" : "'" + t[1] + "' takes " + form;
  };
  switch (e.kind) {
    case Kind::down:
    case Kind::move:
      if (auto err = count(2, "X Y"); !err.empty()) return err;
      if (!number(t[2], e.x) || !number(t[3], e.y))
        return "'" + t[1] + "' needs two numbers (at most 10^6 either way), not '" + t[2] + " " + t[3] + "'";
      return "";
    case Kind::up:
      // A script's release has no place of its own: it lifts the finger where it is.
      e.name = kWherePointerIs;
      return count(0, "nothing");
    case Kind::key:
      if (auto err = count(1, "a key name"); !err.empty()) return err;
      // Checked at parse time, so a misspelt key is reported with its line number instead of
      // surfacing when push_input looks the name up again.
      if (key_from_name(t[2]) == Key::unknown) return "unknown key '" + t[2] + "'";
      e.name = t[2];
      return "";
    case Kind::button:
      // Only the word count is checked, not whether such a field or object exists. Words are split
      // at whitespace, so a name containing a space counts as two and is refused.
      if (auto err = count(1, "a field or object name"); !err.empty()) return err;
      e.name = t[2];
      return "";
    case Kind::swipe:
      if (auto err = count(1, "left, right, up or down"); !err.empty()) return err;
      if (!is_direction(t[2])) return "a swipe goes left, right, up or down, not '" + t[2] + "'";
      e.name = t[2];
      return "";
    case Kind::pad:
      if (auto err = count(1, "up, down, left, right, a, b or start"); !err.empty()) return err;
      if (!pad_action_named(t[2])) return "a controller gives up, down, left, right, a, b or start, not '" + t[2] + "'";
      e.name = t[2];
      return "";
    default:
      return "unknown input";
  }
}

}  // namespace

// All or nothing: the first bad line empties the list and returns its error, so a caller never
// sees half a script.
ScriptParse parse_event_script(const std::string& text) {
  ScriptParse out;
  std::istringstream lines(text);
  std::string line;
  // Blank and comment lines are counted too, so the reported number is the one a text editor
  // shows.
  for (int n = 1; std::getline(lines, line); ++n) {
    // Cuts at the first '#' wherever it stands, so a name in a script cannot contain that
    // character.
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::vector<std::string> t;
    // Extraction skips all whitespace, including the carriage return left by Windows line endings.
    for (std::string w; words >> w;) t.push_back(w);
    if (t.empty()) continue;
    InputEvent e;
    if (std::string err = parse_line(t, e); !err.empty()) {
      out.events.clear();
      out.error = "line " + std::to_string(n) + ": " + err;
      return out;
    }
    out.events.push_back(std::move(e));
  }
  // Lines may be written in any order. Stability matters within a frame: a down listed before an
  // up on the same frame must stay before it.
  std::stable_sort(out.events.begin(), out.events.end(),
                   [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
  return out;
}

// For a 540 x 960 screen, frame 100 and "left", the length is 108: down at (270, 480) on frame
// 100, a move to (216, 480) on 101, then a move to (162, 480) and the release on 102. The length
// comes from the width for vertical swipes too.
std::vector<InputEvent> expand_swipe(int64_t frame, const std::string& direction, int width, int height) {
  const float cx = static_cast<float>(width) * 0.5f, cy = static_cast<float>(height) * 0.5f;
  const float len = static_cast<float>(width) / 5.0f;
  float dx = 0, dy = 0;
  if (direction == "left") dx = -len;
  if (direction == "right") dx = len;
  // y grows upwards, so "up" is the positive direction.
  if (direction == "up") dy = len;
  if (direction == "down") dy = -len;
  auto ev = [](int64_t f, Kind k, float x, float y) {
    InputEvent e;
    e.frame = f;
    e.kind = k;
    e.x = x;
    e.y = y;
    return e;
  };
  // The last move and the release share a frame, so their order in the list has to be kept.
  return {ev(frame, Kind::down, cx, cy), ev(frame + 1, Kind::move, cx + dx * 0.5f, cy + dy * 0.5f),
          ev(frame + 2, Kind::move, cx + dx, cy + dy), ev(frame + 2, Kind::up, cx + dx, cy + dy)};
}

void push_input(Input& in, const InputEvent& e) {
  switch (e.kind) {
    case Kind::down:
      in.push_pointer_down({e.x, e.y});
      break;
    case Kind::move:
      in.push_pointer_move({e.x, e.y});
      break;
    case Kind::up:
      // A release marked this way has no usable x and y, so it takes the overload without a
      // position; any other release brings its own place.
      if (e.name == kWherePointerIs) {
        in.push_pointer_up();
      } else {
        in.push_pointer_up({e.x, e.y});
      }
      break;
    case Kind::key:
      in.push_key(key_from_name(e.name));
      break;
    default:
      break;
  }
}

// The whole document is built in memory before the file is opened. Its layout must stay in step
// with parse_recording, which reads list items by position.
bool save_recording(const Recording& r, const std::string& path, std::string& error) {
  nlohmann::json j;
  j["format"] = "quillo-recording-1";
  j["seed"] = r.seed;
  j["width"] = r.width;
  j["height"] = r.height;
  j["scene"] = r.scene;
  nlohmann::json store = nlohmann::json::array();
  for (const auto& [key, value] : r.store) {
    // The JSON type carries the variant's type: a number is read back as an int and a string as a
    // string.
    if (const int* i = std::get_if<int>(&value)) {
      store.push_back({key, *i});
    } else {
      store.push_back({key, std::get<std::string>(value)});
    }
  }
  j["store"] = std::move(store);
  j["frame_times"] = r.frame_times;
  nlohmann::json events = nlohmann::json::array();
  for (const InputEvent& e : r.events) {
    // Every event is a list of frame, kind name and then either two coordinates or one name.
    nlohmann::json ev = {e.frame, kKindNames[static_cast<size_t>(e.kind)]};
    if (e.kind == Kind::down || e.kind == Kind::move || e.kind == Kind::up || e.kind == Kind::size) {
      ev.push_back(e.x);
      ev.push_back(e.y);
    } else {
      ev.push_back(e.name);
    }
    events.push_back(std::move(ev));
  }
  j["events"] = std::move(events);
  j["state_hash"] = r.state_hash;
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) {
    error = "cannot write '" + path + "'";
    return false;
  }
  // With the replace handler, invalid UTF-8 in a name or saved value becomes the replacement
  // character; the default handler would throw out of this function.
  f << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  // Closing flushes what is still buffered, so a full disk may show only now; the stream has to be
  // tested after this, not before.
  f.close();
  if (!f) {
    error = "cannot write '" + path + "'";
    return false;
  }
  return true;
}

namespace {

// Reads a JSON integer into `out` when it lies in [lo, hi]; the name goes into the error.
template <typename T>
T checked_int(const nlohmann::json& v, const char* what, int64_t lo, int64_t hi) {
  // A fraction is refused even when its value is whole, such as 3.0.
  if (!v.is_number_integer()) throw std::runtime_error(std::string(what) + " is not a whole number");
  // nlohmann keeps every non-negative integer as unsigned, whose range is not int64's.
  const bool in_range = v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(hi) &&
                                                     (lo <= 0 || v.get<uint64_t>() >= static_cast<uint64_t>(lo))
                                               : v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
  // The unsigned branch keeps a value such as 2^63 + 5 from wrapping to a negative number and
  // passing an upper bound. A lower bound of zero or less is skipped there, since casting it to
  // unsigned would make it huge.
  if (!in_range) throw std::runtime_error(std::string(what) + " is out of range");
  return static_cast<T>(v.get<int64_t>());
}

double checked_number(const nlohmann::json& v, const char* what, double lo, double hi) {
  if (!v.is_number()) throw std::runtime_error(std::string(what) + " is not a number");
  const double d = v.get<double>();
  // Written as "not inside" rather than "outside", so a NaN would be refused as well.
  if (!(d >= lo && d <= hi)) throw std::runtime_error(std::string(what) + " is out of range");
  return d;
}

}  // namespace

// Builds a separate Recording and moves it into `r` last, so `r` is unchanged on failure. `origin`
// only names the source in error texts.
bool parse_recording(std::string_view text, Recording& r, std::string& error, const std::string& origin) {
  try {
    const nlohmann::json j = nlohmann::json::parse(text.begin(), text.end());
    // The object test comes first because value() throws on anything else.
    if (!j.is_object() || j.value("format", "") != "quillo-recording-1") {
      error = "'" + origin + "' is not a recording of this game";
      return false;
    }
    Recording got;
    // The seed uses the full unsigned 64-bit range, which checked_int's signed bounds cannot
    // express.
    const nlohmann::json& seed = j.at("seed");
    if (!seed.is_number_integer()) throw std::runtime_error("seed is not a whole number");
    got.seed = seed.get<uint64_t>();
    got.width = checked_int<int>(j.at("width"), "width", kMinSide, kMaxSide);
    got.height = checked_int<int>(j.at("height"), "height", kMinSide, kMaxSide);
    got.scene = j.at("scene").get<std::string>();
    for (const auto& kv : j.at("store")) {
      const auto& v = kv.at(1);
      // Any number takes the int path, so 2.5 is refused rather than truncated. A value that is
      // neither number nor string makes get throw.
      if (v.is_number()) {
        got.store.emplace_back(kv.at(0).get<std::string>(), checked_int<int>(v, "a saved value", INT_MIN, INT_MAX));
      } else {
        got.store.emplace_back(kv.at(0).get<std::string>(), v.get<std::string>());
      }
    }
    const auto& times = j.at("frame_times");
    // nlohmann lets a range-for walk an object or a single value as well, so the type has to be
    // tested explicitly.
    if (!times.is_array()) throw std::runtime_error("frame_times is not a list");
    got.frame_times.reserve(times.size());
    // The engine clamps long frames itself; an hour is already far past anything real.
    for (const auto& t : times) got.frame_times.push_back(checked_number(t, "a frame time", 0.0, 3600.0));
    // Events keep the file's order; nothing sorts them here, unlike a script's.
    for (const auto& ev : j.at("events")) {
      InputEvent e;
      e.frame = checked_int<int64_t>(ev.at(0), "an event's frame", 0, kMaxFrame);
      const auto kind = kind_named(ev.at(1).get<std::string>());
      if (!kind) throw std::runtime_error("an event of an unknown kind");
      e.kind = *kind;
      if (e.kind == Kind::size) {
        // Written as floats, like the pointer's positions.
        e.x = std::floor(static_cast<float>(checked_number(ev.at(2), "a screen width", kMinSide, kMaxSide)));
        e.y = std::floor(static_cast<float>(checked_number(ev.at(3), "a screen height", kMinSide, kMaxSide)));
      } else if (e.kind == Kind::down || e.kind == Kind::move || e.kind == Kind::up) {
        // A recorded release fills in its position and leaves the name empty, so push_input uses
        // that position.
        e.x = static_cast<float>(checked_number(ev.at(2), "a pointer position", -kMaxCoordinate, kMaxCoordinate));
        e.y = static_cast<float>(checked_number(ev.at(3), "a pointer position", -kMaxCoordinate, kMaxCoordinate));
      } else {
        e.name = ev.at(2).get<std::string>();
      }
      got.events.push_back(std::move(e));
    }
    // The one optional field besides the format tag's own test: when absent it reads as an empty
    // string.
    got.state_hash = j.value("state_hash", "");
    r = std::move(got);
  } catch (const std::exception& ex) {
    error = "'" + origin + "' is not a readable recording (" + ex.what() + ")";
    return false;
  }
  return true;
}

bool load_recording(const std::string& path, Recording& r, std::string& error) {
  std::string text;
  if (!read_input_file(path, kMaxRecordingBytes, text, error)) return false;
  return parse_recording(text, r, error, path);
}

// The checks run before the file is opened, since opening a pipe can block and the size limit has
// to hold before memory is reserved. An empty file succeeds with empty text.
bool read_input_file(const std::string& path, uintmax_t max_bytes, std::string& out, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (ec || !fs::exists(st)) {
    error = "cannot read '" + path + "'" + (ec ? " (" + ec.message() + ")" : " (no such file)");
    return false;
  }
  // Devices and pipes never end or end when they like: only a plain file is an input file.
  if (!fs::is_regular_file(st)) {
    error = "'" + path + "' is not a regular file";
    return false;
  }
  const uintmax_t size = fs::file_size(path, ec);
  if (ec || size > max_bytes) {
    error = "'" + path + "' is larger than " + std::to_string(max_bytes >> 20) + " MB";
    return false;
  }
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = "cannot read '" + path + "'";
    return false;
  }
  out.assign(static_cast<size_t>(size), '\0');
  f.read(out.data(), static_cast<std::streamsize>(size));
  // A file that grew meanwhile is read up to its size at the check.
  out.resize(static_cast<size_t>(f.gcount()));
  // Reaching the end early sets the fail and end bits but not the bad bit, so a short read still
  // counts as success.
  if (f.bad()) {
    error = "reading '" + path + "' failed";
    return false;
  }
  return true;
}

}  // namespace engine
