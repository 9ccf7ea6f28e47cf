#include "game/screens/pad_menu.h"

namespace game {

// Only one of each list shows at a time, except where a panel lies over another: the one on top
// comes first, and a full-screen advert, over everything, first of all (its close is the only way
// on without a finger). Nothing here spends anything (the revival's keys, the shops' coins), so a button
// mashed at the end of a run cannot cost the player; Escape's quit has no button either.
engine::PadMenu pad_menu() {
  engine::PadMenu m;
  // Start pauses a run (the pause button refuses during the countdown and the first moments of a
  // run), resumes from the pause menu, and starts the game from the title and the home screen.
  m.start = {"close_ad", "Resume", "pause", "PlayGameBtn", "play", "tabtabcontinued", "playAgain"};
  // A: the mystery box and the new-best display go on, the menus start; in a run it is the
  // hoverboard.
  m.confirm = {"close_ad",        "Resume",      "tabtoclosebox", "tabtothebox",
               "tabtabcontinued", "PlayGameBtn", "play",          "playAgain"};
  // B closes what was opened over a screen, and the pause menu.
  m.back = {"close_ad",  "closeonthesetting", "closebuyvan", "Hidenotinnapkey", "ClosePanel", "CloseMoreGamePanelBtn",
            "CloseShop", "HideShop3D",        "Resume"};
  return m;
}

}  // namespace game
