/*
 * Turns the command line into an Options value in one left-to-right pass. parse_options matches
 * each argument against a chain of names, and its local helper takes the following argument when
 * an option needs a value. Numbers go through two strict converters that accept a string only if
 * all of it was used. The first problem ends the pass with a message in ParseResult::error, while
 * the fields set before it keep their values, so callers must test error before using options.
 */
#include "engine/platform/options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {
// from_chars skips no spaces and takes no leading plus, so " 7" and "+7" fail, as does an empty
// string. The end-pointer test refuses "12x", and a number beyond 64 bits comes back as an error
// code.
bool to_int(const std::string& s, int64_t& out) {
  const char* b = s.data();
  const char* e = b + s.size();
  auto r = std::from_chars(b, e, out);
  return r.ec == std::errc() && r.ptr == e;
}
// strtod reports no digits by leaving end at the start, which for an empty string is also its end,
// hence the early return. The isfinite test refuses "inf", "nan" and overflows such as "1e999".
bool to_double(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size() && std::isfinite(out);
}
}  // namespace

// The text is kept by hand apart from the parser: a new option needs a line here and a branch in
// parse_options, and the default size repeats the one in Options.
std::string usage() {
  return "usage: quillo [options]\n"
         "  --headless            run without a window at a fixed 1/60 s frame time\n"
         "  --frames N            stop after N frames\n"
         "  --seconds S           stop after S seconds of frames\n"
         "  --seed N              seed of the random numbers (same seed, same input: same game)\n"
         "  --data-dir DIR        keep saved progress in DIR instead of the user's data folder\n"
         "  --settings FILE       read settings from FILE instead of assets/settings.json\n"
         "  --width W --height H  drawable size in pixels (default 540x960)\n"
         "  --fullscreen          open the window full screen\n"
         "  --scene NAME          start in the scene NAME\n"
         "  --screenshot FILE     write a PNG of the last frame\n"
         "  --autoplay            let the built-in player steer\n"
         "  --show-fps            show the frame rate during a run\n"
         "  --record FILE         record this run's input\n"
         "  --replay FILE         replay a recorded run\n"
         "  --events FILE         play a script of inputs by frame\n"
         "  --dump FILE           write the game's state as JSON at the end\n"
         "  --dump-object NAME    include an object in the dump (repeatable)\n"
         "  --trace FILE          write one JSON line per frame (runner, camera, score, panels)\n"
         "  --screenshots-every N DIR  write DIR/000123.png every N frames\n"
         "  --set KEY=VALUE       write a saved value before the game starts (repeatable)\n"
         "  --report-flushes FD   announce each save on file descriptor FD (begin N {...} / done N)\n"
         "  --version             print the version\n"
         "  -h, --help            print this text\n";
}

// The args must not include the program's name, since element 0 is already parsed as an option. A
// repeated option overwrites its earlier value, except --set and --dump-object, which accumulate.
ParseResult parse_options(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size()) {
        r.error = a + " needs a value";
        return false;
      }
      // Moving i here makes the loop skip the value. The next argument is taken whatever it looks
      // like, so "--scene --headless" names a scene "--headless" and leaves headless off.
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--help" || a == "-h") {
      o.show_help = true;
    } else if (a == "--version") {
      o.show_version = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--show-fps") {
      o.show_fps = true;
    } else if (a == "--frames") {
      int64_t n;
      if (!value(v)) return r;
      // The comma expression stores the message and then yields r, which keeps the refusal to one
      // statement. Zero is a valid count, distinct from the unset optional.
      if (!to_int(v, n) || n < 0) return r.error = "--frames needs a whole number >= 0, not '" + v + "'", r;
      o.frames = n;
    } else if (a == "--seconds") {
      double s;
      if (!value(v)) return r;
      // Past a billion seconds the frame count would no longer fit; nobody means that.
      if (!to_double(v, s) || s < 0 || s > 1e9) {
        return r.error = "--seconds needs a number from 0 to 1e9, not '" + v + "'", r;
      }
      o.seconds = s;
    } else if (a == "--seed") {
      int64_t n;
      if (!value(v)) return r;
      if (!to_int(v, n)) return r.error = "--seed needs a whole number, not '" + v + "'", r;
      // A negative seed is accepted and wraps: -1 becomes 2^64 - 1. Seeds above the signed 64-bit
      // maximum are refused by to_int.
      o.seed = static_cast<uint64_t>(n);
      // Tells an explicit "--seed 1" from the default seed, which is also 1.
      o.seed_given = true;
    } else if (a == "--width" || a == "--height") {
      int64_t n;
      if (!value(v)) return r;
      // The range test comes before the narrowing cast, so the size always fits an int.
      if (!to_int(v, n) || n < 16 || n > 16384) {
        r.error = a;
        r.error += " needs a size in pixels (16 to 16384), not '" + v + "'";
        return r;
      }
      (a == "--width" ? o.width : o.height) = static_cast<int>(n);
    } else if (a == "--data-dir") {
      if (!value(o.data_dir)) return r;
      // An empty folder would quietly mean the player's own progress.
      if (o.data_dir.empty()) return r.error = "--data-dir needs a folder, not an empty value", r;
    } else if (a == "--settings") {
      if (!value(o.settings_file)) return r;
    } else if (a == "--scene") {
      if (!value(o.scene)) return r;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return r;
    } else if (a == "--record") {
      if (!value(o.record)) return r;
    } else if (a == "--replay") {
      if (!value(o.replay)) return r;
    } else if (a == "--events") {
      if (!value(o.events)) return r;
    } else if (a == "--dump") {
      if (!value(o.dump)) return r;
    } else if (a == "--dump-object") {
      if (!value(v)) return r;
      o.dump_objects.push_back(v);
    } else if (a == "--trace") {
      if (!value(o.trace)) return r;
    } else if (a == "--screenshots-every") {
      int64_t n;
      if (!value(v)) return r;
      // Zero is refused because it is the field's default, meaning no numbered screenshots.
      if (!to_int(v, n) || n < 1) return r.error = "--screenshots-every needs a whole number >= 1, not '" + v + "'", r;
      o.screenshots_every = n;
      // A second value for the same option: "--screenshots-every 5 out" uses up three arguments.
      if (!value(o.screenshots_dir)) return r;
    } else if (a == "--report-flushes") {
      int64_t n;
      if (!value(v)) return r;
      // The shift binds tighter than the comparison, so the upper limit is 1048576, and the cast
      // to int below loses nothing. Negative numbers stay out because -1 is the default for no
      // descriptor.
      if (!to_int(v, n) || n < 0 || n > 1 << 20) {
        return r.error = "--report-flushes needs a file descriptor number, not '" + v + "'", r;
      }
      o.report_flushes_fd = static_cast<int>(n);
    } else if (a == "--set") {
      if (!value(v)) return r;
      const size_t eq = v.find('=');
      // Only the first equals sign splits: "a=b=c" gives key "a" and value "b=c", and "a=" gives
      // an empty value. A missing key, as in "=b", is refused.
      if (eq == std::string::npos || eq == 0) return r.error = "--set needs KEY=VALUE, not '" + v + "'", r;
      o.sets.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else {
      r.error = "unknown option '" + a + "'";
      return r;
    }
  }
  return r;
}

}  // namespace engine
