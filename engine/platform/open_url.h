#pragma once
// Opening a web address in the player's browser ("rate us", "more games", privacy policy).
// Addresses may come from remote config, so only plain web addresses are let through, and the
// opener is started directly, never through a shell.
#include <string>
#include <string_view>

namespace engine {

// True for an http:// or https:// address (scheme in any case) with a host, and without
// spaces or control characters anywhere.
bool is_openable_url(std::string_view url);

// Hands the address to the desktop's opener (xdg-open, or $QUILLO_URL_OPENER) as its one
// argument and returns without waiting for it. True when the opener was started; a refused
// address or an opener that cannot be started gives false and a log line.
bool open_url(const std::string& url);

}  // namespace engine
