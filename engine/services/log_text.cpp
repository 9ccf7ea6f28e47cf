/*
 * Builds the quoted text byte by byte: a newline comes out as \x0a, bytes from 0x80 up pass
 * unchanged, and `max` counts input bytes, so escapes can lengthen the result.
 */
#include "engine/services/log_text.h"

namespace engine {

std::string log_quoted(std::string_view s, size_t max, char quote) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(1, quote);
  for (char c : s.substr(0, max)) {
    const auto u = static_cast<unsigned char>(c);
    if (c == quote || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7f) {
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 0xf];
    } else {
      out += c;
    }
  }
  out += quote;
  if (s.size() > max) out += "...";
  return out;
}

}  // namespace engine
