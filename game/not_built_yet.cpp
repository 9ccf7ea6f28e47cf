/*
 * Filters repeats by name alone, so new text under a known name is dropped.
 */
#include "game/not_built_yet.h"

#include <set>
#include <string>

#include "engine/core/log.h"

namespace game {

void not_built_yet(std::string_view name, std::string_view what) {
  // std::less<> lets contains() search by string_view without a temporary string.
  static std::set<std::string, std::less<>> told;
  if (told.contains(name)) return;
  told.emplace(name);
  engine::log::info("{}", what);
}

}  // namespace game
