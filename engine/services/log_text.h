#pragma once
// Text from outside (a server's answer, a product id, a sender) on its way into the log: quoted,
// cut short, and with control characters, quotes and backslashes escaped, so that it can neither
// break a line in two nor pass for a line of our own.
#include <string>
#include <string_view>

namespace engine {

// `quote` is the quoting character ('"' or '\'').
std::string log_quoted(std::string_view s, size_t max = 200, char quote = '"');

}  // namespace engine
