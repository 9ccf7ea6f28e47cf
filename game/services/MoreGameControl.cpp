/*
 * Draws one row of the catalogue when it wakes and fills the tile from it; the button then uses
 * the number kept in _numberGame to open that row's link and bring up the menu.
 */
#include "game/services/MoreGameControl.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/services/services.h"
#include "engine/services/web.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/services/promotion.h"

namespace game {

void MoreGameControl::awake() {
  if (_MoreGameMenu) _MoreGameMenu->set_active(false);
  // A generator of its own, seeded from the game's: which game is promoted must not change the
  // track that a seed lays.
  engine::Random pick(engine::random().state_hash() ^ 0x6d6f726567616d65ull);
  show_game(pick.range(0, static_cast<int>(_imageGameToLink.size())));
}

void MoreGameControl::show_game(int number) {
  _numberGame = number;
  engine::log::info("Number Game = {}", _numberGame);
  // The number is kept even when it is no row of the catalogue, so GameBtn checks the range again
  // before it reads a link.
  if (_numberGame < 0 || _numberGame >= promotion::kCatalogueRows) return;
  const promotion::Game g = promotion::catalogue()[_numberGame];
  if (_nameGame) _nameGame->text = g.title;
  if (_desGame) _desGame->text = g.description;
  const auto at = static_cast<size_t>(_numberGame);
  // The icon list is filled apart from the catalogue and may be shorter; then the title and
  // description change and the picture stays.
  const engine::Ref<engine::Image> icon = at < _imageGameToLink.size() ? _imageGameToLink[at] : nullptr;
  if (_imageGame && icon) {
    _imageGame->color = icon->color;
    _imageGame->texture = icon->texture;
  }
}

void MoreGameControl::GameBtn() {
  if (_numberGame >= 0 && _numberGame < promotion::kCatalogueRows) OpenGame(promotion::catalogue()[_numberGame].link);
  if (_MoreGameMenu) _MoreGameMenu->set_active(true);
}

void MoreGameControl::CloseMoreGamePanelBtn() {
  if (_MoreGameMenu) _MoreGameMenu->set_active(false);
}

void MoreGameControl::OpenGame(const std::string& url) {
  if (engine::Services* s = engine::Services::find()) s->web().open(url);
}

}  // namespace game
