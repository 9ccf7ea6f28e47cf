/*
 * Both functions build the settings key from an index, so row 3's title comes from
 * "promotion.catalogue.3.title"; nothing is cached, and each call reads the settings again.
 */
#include "game/services/promotion.h"

#include "engine/core/settings.h"

namespace game::promotion {

std::vector<Game> catalogue() {
  const engine::Settings& s = engine::settings();
  std::vector<Game> rows(kCatalogueRows);
  for (int i = 0; i < kCatalogueRows; ++i) {
    const std::string at = "promotion.catalogue." + std::to_string(i) + ".";
    rows[i].title = s.get_string(at + "title", "");
    rows[i].description = s.get_string(at + "description", "");
    rows[i].link = s.get_string(at + "link", "");
  }
  return rows;
}

std::string full_link(int numbergame) {
  // Checked before the key is built, so other numbers do not reach the settings.
  if (numbergame != 0 && numbergame != 1) return {};
  return engine::settings().get_string("promotion.full." + std::to_string(numbergame) + ".link", "");
}

}  // namespace game::promotion
