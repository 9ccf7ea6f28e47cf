/*
 * Translates a page address's query into the argument list parse_options reads, and connects the
 * engine to the page's JavaScript. arguments_from_query splits the text first and decodes each
 * piece afterwards, then looks the name up in a fixed table that decides whether one or two
 * arguments are added. The remaining functions call into the page under Emscripten and are empty
 * elsewhere.
 */
#include "engine/platform/page.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cctype>

#include "engine/core/log.h"

namespace engine::page {

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An address's form encoding: `+` is a space, `%41` a byte; a broken escape stays as it is.
std::string decoded(std::string_view s) {
  // Each escape shrinks three characters to one byte, so the input's size is always enough room.
  // For "%41" the sum is 4 * 16 + 1 = 65, the letter A; a cut-off "%4" at the end is copied
  // unchanged.
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && hex_digit(s[i + 1]) >= 0 && hex_digit(s[i + 2]) >= 0) {
      out += static_cast<char>(hex_digit(s[i + 1]) * 16 + hex_digit(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Printable for the log: a parameter is whatever someone typed into the address bar.
std::string shown(std::string_view s) {
  std::string out;
  // The cast matters because isprint is undefined for negative char values, which bytes above 127
  // can be.
  for (char c : s.substr(0, 80)) out += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
  return out;
}

// The name must be spelled as in parse_options, because it is passed on with just "--" in front.
struct Param {
  const char* name;
  bool takes_value;
};
// The running modes a page has: the rest (files to write, recordings) has nowhere to go there.
constexpr Param kParams[] = {{"autoplay", false}, {"show-fps", false}, {"seed", true},  {"frames", true},
                             {"seconds", true},   {"scene", true},     {"width", true}, {"height", true}};

}  // namespace

std::vector<std::string> arguments_from_query(std::string_view query) {
  std::vector<std::string> args;
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  while (!query.empty()) {
    const size_t amp = query.find('&');
    const std::string_view part = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    // Skips the gaps left by "a&&b".
    if (part.empty()) continue;
    const size_t eq = part.find('=');
    // Decoding after the split lets an escaped "%26" put an ampersand inside a value. Without an
    // equals sign the whole part is the name.
    const std::string name = decoded(part.substr(0, eq));
    const std::string value = eq == std::string_view::npos ? std::string() : decoded(part.substr(eq + 1));
    const Param* p = nullptr;
    for (const Param& k : kParams) {
      if (name == k.name) p = &k;
    }
    if (!p) {
      log::warn("page parameter '{}' is not one the game takes; ignored", shown(name));
      continue;
    }
    if (!p->takes_value) {
      if (value.empty() || value == "1" || value == "true") {
        args.push_back("--" + name);
      } else if (value != "0" && value != "false") {
        // The name needs no shown() here, as it has matched a table entry.
        log::warn("page parameter {}='{}': takes 1 or 0; ignored", name, shown(value));
      }
      continue;
    }
    if (value.empty()) {
      log::warn("page parameter {} has no value; ignored", name);
      continue;
    }
    // Name and value are separate elements, so a value with spaces needs no quoting.
    args.push_back("--" + name);
    args.push_back(value);
  }
  return args;
}

#ifdef __EMSCRIPTEN__

// The JavaScript is in engine/platform/page_pre.js.

std::string query() {
  // The typeof test avoids an exception where no location global exists. The result is copied at
  // once into a std::string, since Emscripten reuses its buffer.
  const char* q = emscripten_run_script_string("typeof location !== 'undefined' ? location.search : ''");
  return q ? q : "";
}

void audio_gesture() {
  EM_ASM({
    if (Module.quilloPage) Module.quilloPage.resumeAudio();
  });
}

void persist_saved_files() {
  EM_ASM({
    if (Module.quilloPage) Module.quilloPage.syncFiles();
  });
}

#else

std::string query() { return {}; }
void audio_gesture() {}
void persist_saved_files() {}

#endif

}  // namespace engine::page
