#pragma once
// Full-screen promotions of two of the publisher's games, each shown until the player has
// closed it or followed its link (remembered in the store).
#include "engine/scene/game_object.h"

namespace game {

class LinkGameFullAds : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> linkStorePanel;   // game 0
  engine::Ref<engine::GameObject> linkStorePanel2;  // game 1
  int checkpanelLinkStore = 0;                      // "LoadPanelLinkStore"
  int checkshowlinkStore = 0;                       // "Brakmor_LinkStore"
  int checkshowlinkStore2 = 0;                      // "Dellquist_LinkStore"

  void awake() override;
  void ClosePanel(int numbergame);
  void DownLoadBtn(int numbergame);
};

}  // namespace game
