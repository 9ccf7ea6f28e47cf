#pragma once
// Checks on text that comes from outside (saved values, input files) before it is kept or logged.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The length of the well-formed UTF-8 sequence starting at s[i] (no overlong forms, no
// surrogates, nothing past U+10FFFF), or 0 when the bytes there are not one.
size_t utf8_sequence_at(std::string_view s, size_t i);

bool valid_utf8(std::string_view s);

// `s` fit for one log line: newlines, tabs and other control characters, and bytes that are not
// UTF-8, written as escapes (\n, \t, \x1b), so outside text can neither forge lines nor drive a
// terminal. A backslash stays as it is.
std::string escape_control(std::string_view s);

}  // namespace engine
