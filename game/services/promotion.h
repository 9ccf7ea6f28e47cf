#pragma once
// The publisher's other games as the settings list them: the 24-row catalogue of the more-games
// tile ("promotion.catalogue": title, description, link) and the two games of the full-screen
// promotion panels ("promotion.full": two links).
#include <string>
#include <vector>

namespace game::promotion {

struct Game {
  std::string title, description, link;
};

inline constexpr int kCatalogueRows = 24;

// Always 24 rows; rows the settings lack are empty.
std::vector<Game> catalogue();
// The store link of full-screen game 0 or 1; empty for any other.
std::string full_link(int numbergame);

}  // namespace game::promotion
