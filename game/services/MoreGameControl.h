#pragma once
// One randomly chosen game of the publisher's catalogue on a tile, with its icon, title and
// description; the tile opens its store page and the more-games menu.
#include <string>
#include <vector>

#include "engine/scene/game_object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class MoreGameControl : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> _MoreGameMenu;
  int _numberGame = 0;
  engine::Ref<engine::Text> _nameGame, _desGame;
  engine::Ref<engine::Image> _imageGame;
  std::vector<engine::Ref<engine::Image>> _imageGameToLink;  // one icon per game, catalogue order

  void awake() override;
  // Takes game `number` for the tile: its title, description and icon when it is a row of the
  // catalogue; anything else leaves the displays as they are.
  void show_game(int number);
  void GameBtn();
  void CloseMoreGamePanelBtn();
  void OpenGame(const std::string& url);
};

}  // namespace game
