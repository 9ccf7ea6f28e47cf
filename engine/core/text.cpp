/*
 * Decodes UTF-8 one sequence at a time. The validator and the escaper both advance by the length
 * the decoder returns and treat 0 as a malformed byte.
 */
#include "engine/core/text.h"

#include <cstdint>
#include <cstdio>

namespace engine {

// i must be below s.size(), as the first byte is read unchecked.
size_t utf8_sequence_at(std::string_view s, size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) return 1;
  size_t extra = 0;
  uint32_t cp = 0, min = 0;
  if ((c & 0xE0) == 0xC0) {
    // min is the smallest code point that needs this length; anything lower is an overlong form,
    // as C0 80 is for zero.
    extra = 1, cp = c & 0x1Fu, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2, cp = c & 0x0Fu, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3, cp = c & 0x07u, min = 0x10000;
  } else {
    return 0;
  }
  // s.size() - i counts the lead byte too, so equality already means a truncated sequence.
  if (extra >= s.size() - i) return 0;
  for (size_t k = 1; k <= extra; ++k) {
    const auto d = static_cast<unsigned char>(s[i + k]);
    if ((d & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (d & 0x3Fu);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return extra + 1;
}

bool valid_utf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const size_t n = utf8_sequence_at(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string escape_control(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  char buf2[8];
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const size_t n = utf8_sequence_at(s, i);
    // C1 controls (U+0080 to U+009F) drive terminals as much as the ASCII ones.
    const bool c1 = n == 2 && c == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0;
    if ((n > 1 && !c1) || (n == 1 && c >= 0x20 && c != 0x7F)) {
      out.append(s.substr(i, n));
      i += n;
      continue;
    }
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      std::snprintf(buf2, sizeof buf2, "\\x%02x", c);
      out += buf2;
    }
    // A malformed sequence gives up only its first byte, so decoding can resume at the next. For a
    // C1 control the second byte follows: U+0085 becomes \xc2\x85.
    ++i;
    if (c1) {
      std::snprintf(buf2, sizeof buf2, "\\x%02x", static_cast<unsigned char>(s[i]));
      out += buf2;
      ++i;
    }
  }
  return out;
}

}  // namespace engine
