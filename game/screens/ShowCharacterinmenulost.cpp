/*
 * start collects the children of allplayer, and each enable then matches their names against the
 * current character.
 */
#include "game/screens/ShowCharacterinmenulost.h"

#include <string>

#include "game/data/managerdata.h"

namespace game {

void ShowCharacterinmenulost::start() {
  if (allplayer) {
    for (engine::GameObject* c : allplayer->children()) Allplayer.emplace_back(c);
  }
  // An enable before start finds the list empty, so the choice is applied here.
  Getcharacter();
}

void ShowCharacterinmenulost::on_enable() { Getcharacter(); }

void ShowCharacterinmenulost::Getcharacter() {
  if (!managerdata::manager) return;
  const std::string now = managerdata::manager->Getnowcharacter();
  for (auto& o : Allplayer) {
    if (o) o->set_active(o->name() == now);
  }
}

}  // namespace game
