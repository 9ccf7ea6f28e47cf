#pragma once
// For the parts of the game that are still to come: the first call says so in the log, in plain
// words, and later calls stay quiet (a button pressed twice need not fill the log).
#include <string_view>

namespace game {

// Logs "`what`" the first time `name` asks in this process.
void not_built_yet(std::string_view name, std::string_view what);

}  // namespace game
