/*
 * Parses a JSON document into a tree and answers typed reads from it by dotted path. Both loaders
 * begin with reset(), so a load that fails at some later step leaves an empty object and the
 * getters fall back to their defaults. Getters share find() for the walk and warn_once() for
 * complaints. The set of paths already warned about has its own mutex, but the tree and its origin
 * have none, so a load must not overlap a read.
 */
#include "engine/core/settings.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace engine {
namespace {

// Both are 1-based, and the column counts bytes, not characters.
struct Location {
  size_t line;
  size_t column;
};

// nlohmann reports the 1-based index of the last byte it read (one past the end when the text
// ran out); people want the line and column of that byte.
Location locate(std::string_view text, size_t byte) {
  size_t offset = std::min(byte == 0 ? 0 : byte - 1, text.size());
  std::string_view before = text.substr(0, offset);
  size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
  size_t line_start = before.rfind('\n');
  // On the first line the offset is 0-based and needs the 1; on later lines the distance from the
  // newline already starts at 1.
  size_t column = line_start == std::string_view::npos ? offset + 1 : offset - line_start;
  return {line, column};
}

// nlohmann's message leads with its own position; ours replaces it.
std::string_view reason_of(const nlohmann::json::parse_error& e) {
  // The result is a view into the exception's own message, so it must be used while the exception
  // is alive.
  std::string_view what = e.what();
  size_t at = what.find("parse error");
  if (at == std::string_view::npos) return what;
  size_t colon = what.find(": ", at);
  return colon == std::string_view::npos ? what : what.substr(colon + 2);
}

const char* type_name(const nlohmann::json& v) { return v.type_name(); }

}  // namespace

// Forgetting the warned paths lets a newly loaded document complain again about a path that was
// wrong in the previous one.
void Settings::reset(std::string_view origin) {
  root_ = nlohmann::json::object();
  origin_ = origin;
  std::lock_guard lock(warned_mutex_);
  warned_.clear();
}

bool Settings::load_text(std::string_view text, std::string_view origin) {
  reset(origin);
  nlohmann::json parsed;
  try {
    // Parsing into a local keeps root_ an empty object until the type at the top has been checked.
    parsed = nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    // parse_error derives from nlohmann's general exception, so its handler has to come first;
    // only it carries the byte position.
    Location at = locate(text, e.byte);
    log::warn("settings {}: malformed at line {}, column {}: {}; using defaults", origin, at.line, at.column,
              reason_of(e));
    return false;
  } catch (const nlohmann::json::exception& e) {
    // A number past a double (1e400) and the like: not a parse error to nlohmann, as bad to us.
    log::warn("settings {}: cannot be read ({}); using defaults", origin, e.what());
    return false;
  }
  if (!parsed.is_object()) {
    log::warn("settings {}: expected an object at the top but found {}; using defaults", origin, type_name(parsed));
    return false;
  }
  root_ = std::move(parsed);
  return true;
}

// The reset comes before the checks on the file, so each early return already has the defaults in
// place and the path as origin.
bool Settings::load_file(const std::string& path) {
  reset(path);
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  // The type is tested before ec because a missing file may set ec too, and would then be warned
  // about instead of merely noted.
  if (status.type() == fs::file_type::not_found) {
    log::info("settings {}: no such file; using defaults", path);
    return false;
  }
  // fs::status follows symbolic links, so a link to a regular file passes.
  if (ec || !fs::is_regular_file(status)) {
    log::warn("settings {}: cannot be read ({}); using defaults", path,
              ec                         ? ec.message()
              : fs::is_directory(status) ? std::string("it is a folder")
                                         : std::string("not a regular file"));
    return false;
  }
  // Settings are a few hundred bytes; a huge file is a mistake, not something to parse.
  const uintmax_t size = fs::file_size(path, ec);
  if (ec || size > kMaxFileBytes) {
    log::warn("settings {}: larger than {} KB; using defaults", path, kMaxFileBytes >> 10);
    return false;
  }
  // Binary mode keeps line endings as stored, so the parser sees the file's own bytes.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log::warn("settings {}: cannot be read ({}); using defaults", path, std::strerror(errno));
    return false;
  }
  // Stream buffer iterators take each byte without skipping whitespace, as formatted reading
  // would.
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) {
    log::warn("settings {}: reading failed; using defaults", path);
    return false;
  }
  return load_text(text, path);
}

// Walks one part per turn: "ads.sizes.1" looks up "ads", then "sizes", then takes element 1 if
// that is an array. The pointer leads into root_ and dies with the next load. A key that itself
// contains a dot cannot be reached.
const nlohmann::json* Settings::find(std::string_view path) const {
  const nlohmann::json* node = &root_;
  size_t start = 0;
  while (true) {
    size_t dot = path.find('.', start);
    std::string_view part = path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (node->is_object()) {
      auto it = node->find(part);
      if (it == node->end()) return nullptr;
      node = &*it;
    } else if (node->is_array()) {
      size_t index = 0;
      auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
      // from_chars stops at the first character that is not a digit, so "1x" is caught by the end
      // test; "-1" fails outright because the index is unsigned.
      if (ec != std::errc() || end != part.data() + part.size() || part.empty()) {
        warn_once(path, "steps into a list with '" + std::string(part) + "', which is not an index");
        return nullptr;
      }
      // An index past the end counts as missing, so it stays quiet like an absent key.
      if (index >= node->size()) return nullptr;
      node = &(*node)[index];
    } else {
      warn_once(path, std::string("steps into a ") + type_name(*node) + " with '" + std::string(part) + "'");
      return nullptr;
    }
    // The last part has been resolved. The node may be of any type, even a JSON null, so the
    // getters check it themselves and a null draws a type warning.
    if (dot == std::string_view::npos) return node;
    start = dot + 1;
  }
}

void Settings::warn_once(std::string_view path, std::string_view message) const {
  {
    std::lock_guard lock(warned_mutex_);
    // The path alone is the key: a second, different problem at the same path stays silent until
    // the next reset. The lock ends before the logging, so other threads don't wait on the log.
    if (!warned_.emplace(path).second) return;
  }
  log::warn("settings {}: '{}' {}; using the default", origin_, path, message);
}

std::string Settings::get_string(std::string_view path, std::string def) const {
  const nlohmann::json* v = find(path);
  if (!v) return def;
  if (v->is_string()) return v->get<std::string>();
  warn_once(path, std::string("should be a string but is ") + type_name(*v));
  return def;
}

int Settings::get_int(std::string_view path, int def) const {
  const nlohmann::json* v = find(path);
  if (!v) return def;
  // True for both storage kinds; the parser keeps non-negative integers as unsigned and negative
  // ones as signed.
  if (v->is_number_integer()) {
    // Covers both signed and unsigned storage; anything past int is as wrong as a word.
    if (v->is_number_unsigned()) {
      auto u = v->get<std::uint64_t>();
      // Comparing as unsigned 64-bit avoids a narrowing first: 3000000000 fails here and reaches
      // the range warning instead of turning negative.
      if (u <= static_cast<std::uint64_t>(INT_MAX)) return static_cast<int>(u);
    } else {
      auto s = v->get<std::int64_t>();
      if (s >= INT_MIN && s <= INT_MAX) return static_cast<int>(s);
    }
    warn_once(path, "is out of range for an integer");
    return def;
  }
  if (v->is_number_float()) {
    // "60.0" is still sixty; "60.5" is a mistake worth hearing about.
    double d = v->get<double>();
    // The range is tested before the cast, since converting a double that does not fit an int is
    // undefined. A value written 1e3 is stored as a float and comes out as 1000.
    if (std::trunc(d) == d && d >= INT_MIN && d <= INT_MAX) return static_cast<int>(d);
    warn_once(path, "should be a whole number but is " + v->dump());
    return def;
  }
  warn_once(path, std::string("should be an integer but is ") + type_name(*v));
  return def;
}

// The plain getter's result is tested whatever its source, so def must lie within [lo, hi];
// otherwise a missing path would be logged as out of range.
int Settings::get_int(std::string_view path, int def, int lo, int hi) const {
  const int v = get_int(path, def);
  if (v >= lo && v <= hi) return v;
  warn_once(path, "is " + std::to_string(v) + ", outside " + std::to_string(lo) + " to " + std::to_string(hi));
  return def;
}

double Settings::get_number(std::string_view path, double def, double lo, double hi) const {
  const double v = get_number(path, def);
  // Written so that a NaN, which fails both comparisons, ends in the default.
  if (v >= lo && v <= hi) return v;
  // dump() gives short numbers, 0.5 where std::to_string would print 0.500000.
  warn_once(path, "is " + nlohmann::json(v).dump() + ", outside " + nlohmann::json(lo).dump() + " to " +
                      nlohmann::json(hi).dump());
  return def;
}

double Settings::get_number(std::string_view path, double def) const {
  const nlohmann::json* v = find(path);
  if (!v) return def;
  // Integers are accepted too, so 60 reads as 60.0.
  if (v->is_number()) return v->get<double>();
  warn_once(path, std::string("should be a number but is ") + type_name(*v));
  return def;
}

bool Settings::get_bool(std::string_view path, bool def) const {
  const nlohmann::json* v = find(path);
  if (!v) return def;
  // Only the JSON literals count; 1 or "true" in quotes gives the default and a warning.
  if (v->is_boolean()) return v->get<bool>();
  warn_once(path, std::string("should be true or false but is ") + type_name(*v));
  return def;
}

// Built on the first call, which the language makes safe against two threads arriving together.
Settings& settings() {
  static Settings instance;
  return instance;
}

}  // namespace engine
