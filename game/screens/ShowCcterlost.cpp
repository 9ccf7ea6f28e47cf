/*
 * The first enable only sets seen_; later ones, and each disable after it, go to UImanager when
 * one exists.
 */
#include "game/screens/ShowCcterlost.h"

#include "game/screens/UImanager.h"

namespace game {

void ShowCcterlost::on_enable() {
  if (!seen_) {
    seen_ = true;
    return;
  }
  if (UImanager::uimanager) UImanager::uimanager->ShowCharacterLost(true);
}

void ShowCcterlost::on_disable() {
  if (seen_ && UImanager::uimanager) UImanager::uimanager->ShowCharacterLost(false);
}

}  // namespace game
