/*
 * Picks at most one of two promotion panels from three stored flags when it wakes, and records the
 * game whose panel the player closes. DownLoadBtn opens the game's link and then goes through
 * ClosePanel, so following a link counts as closing. Game numbers other than 0 and 1 do nothing.
 */
#include "game/services/LinkGameFullAds.h"

#include "engine/services/services.h"
#include "engine/services/web.h"
#include "engine/store/store.h"
#include "game/services/promotion.h"

namespace game {

namespace {
void show(const engine::Ref<engine::GameObject>& o, bool on) {
  if (o) o->set_active(on);
}
}  // namespace

void LinkGameFullAds::awake() {
  engine::Store& st = engine::store();
  checkpanelLinkStore = st.get_int("LoadPanelLinkStore", 0);
  checkshowlinkStore = st.get_int("Brakmor_LinkStore", 0);
  checkshowlinkStore2 = st.get_int("Dellquist_LinkStore", 0);
  const int l = checkpanelLinkStore, a = checkshowlinkStore, b = checkshowlinkStore2;
  bool first = false, second = false;
  // With l at 1 the first panel comes up until a is set, then the second until b is set. With l at
  // 0 the second goes first. Both flags set reach the last branch.
  if (l == 1 && a == 0) {
    first = true;
  } else if (l == 1 && a == 1 && b == 0) {
    second = true;
  } else if (l == 0 && b == 0) {
    second = true;
  } else if (l == 0 && a == 0 && b == 1) {
    first = true;
  } else {
    return;  // both panels as the scene has them
  }
  show(linkStorePanel, first);
  show(linkStorePanel2, second);
}

void LinkGameFullAds::ClosePanel(int numbergame) {
  if (numbergame != 0 && numbergame != 1) return;
  show(linkStorePanel, false);
  show(linkStorePanel2, false);
  engine::Store& st = engine::store();
  st.set_int(numbergame == 0 ? "Brakmor_LinkStore" : "Dellquist_LinkStore", 1);
  st.flush();
}

void LinkGameFullAds::DownLoadBtn(int numbergame) {
  if (numbergame != 0 && numbergame != 1) return;
  if (engine::Services* s = engine::Services::find()) s->web().open(promotion::full_link(numbergame));
  ClosePanel(numbergame);
}

}  // namespace game
